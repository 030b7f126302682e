#pragma once
// A graph hosts an engine object in the UI (a character, a particle effect): the draw list gets a UiHostedObject
// item over the graph's box, after an optional plain rectangle of `color`. The graph holds the object weakly: a
// destroyed object simply stops being drawn.

#include <optional>

#include "platform/scene/object.h"
#include "platform/ui/ui_object.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class UiGraph : public UiObject {
 public:
  UiGraph() : UiObject(UiKind::Graph) {}

  void SetHostedObject(GameObject* object);
  GameObject* HostedObject() const;
  void SetColor(Color color) override { fill_ = color; }
  Color GetColor() const override { return fill_.value_or(Color::Clear()); }

  void CollectSelf(UiDrawList& list, const UiDrawState& state) const override;

 private:
  Ref<GameObject> hosted_;
  std::optional<Color> fill_;
};

}  // namespace engine::ui
