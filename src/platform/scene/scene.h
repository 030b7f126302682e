#pragma once
// A scene: a named set of root objects. The world holds the active scene, the persistent scene (objects kept
// across scene loads) and the hidden template scene (object trees that are only ever copied).

#include <string>

namespace engine {

enum class SceneKind { Regular, Persistent, Templates };

class Scene {
 public:
  Scene(std::string name, SceneKind kind) : name_(std::move(name)), kind_(kind) {}
  const std::string& Name() const { return name_; }
  SceneKind Kind() const { return kind_; }
  bool IsTemplates() const { return kind_ == SceneKind::Templates; }
  bool Building() const { return building_; }
  void SetBuilding(bool building) { building_ = building; }

 private:
  std::string name_;
  SceneKind kind_;
  bool building_ = false;
};

}  // namespace engine
