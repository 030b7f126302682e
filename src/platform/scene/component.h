#pragma once
// Components: behaviour attached to a GameObject, with the engine's lifecycle hooks.
//
// Hook order for one component:
//   Awake      once, at once inside AddComponent (or when its object is copied from a template);
//              never for components of templates.
//   OnEnable   whenever it becomes enabled while its object is active in the hierarchy (also right after Awake).
//   Start      once, before its first FixedUpdate or Update, only while enabled and active.
//   FixedUpdate / Update / LateUpdate   every fixed step / frame while enabled and active, in the order the
//              components were enabled.
//   OnDisable  whenever it stops being enabled-and-active (SetActive(false) on it or a parent, enabled = false,
//              destruction of an active object).
//   OnDestroy  once, at the end of the frame in which it or its object was destroyed, after OnDisable.
// Routines started by a component stop when its object is deactivated or destroyed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/object.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class CloneMap;
class Routine;
class RoutineHandle;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The per-frame hooks. These bodies run only for a class that does not override the hook: they note it, and
  // the world then leaves the hook out of its passes.
  virtual void FixedUpdate() { plainHooks_ |= kPlainFixedUpdate; }
  virtual void Update() { plainHooks_ |= kPlainUpdate; }
  virtual void LateUpdate() { plainHooks_ |= kPlainLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Makes an independent copy for a copied object tree. Derive from ComponentOf<T> to get it for free.
  virtual std::unique_ptr<Component> Clone() const = 0;
  // Called on the copy after the whole tree was copied: point references into the original tree at the copies.
  virtual void RemapReferences(const CloneMap& /*map*/) {}
  // The class name of a component that cannot be copied (SceneComponentOf); "" for every other.
  virtual const char* SceneOnlyName() const { return ""; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy: the state in which hooks run.
  bool IsActiveAndEnabled() const;

  // Starts a routine owned by this component: it runs at once up to its first wait and stops when this
  // component's object is deactivated or destroyed, or when stopped through its handle.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  // Stops every routine this component started.
  void StopAllRoutines();

  GameObject* GetGameObject() const { return gameObject_; }
  Transform& GetTransform() const;
  Engine& GetEngine() const;

 protected:
  // For a component whose FixedUpdate does nothing at all while a flag of its own is false: the fixed pass then
  // skips the call while it is false (the component keeps its place in the pass). Set it on the live component
  // (in Awake, which copies run too); a copy starts without one.
  void SetFixedUpdateGate(const bool* gate);

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool hooked_ = false;  // OnEnable has run and OnDisable has not
  // The per-frame passes, each with its own list in the world.
  static constexpr size_t kFixedPass = 0;
  static constexpr size_t kUpdatePass = 1;
  static constexpr size_t kLatePass = 2;
  static constexpr size_t kPassCount = 3;
  int updateSlots_[kPassCount] = {-1, -1, -1};  // index in each pass's list, -1 when not in it
  static constexpr uint8_t kPlainFixedUpdate = 1;
  static constexpr uint8_t kPlainUpdate = 2;
  static constexpr uint8_t kPlainLateUpdate = 4;
  // The plain bit of a pass: kPlainFixedUpdate for kFixedPass, and so on.
  static constexpr uint8_t PlainBit(size_t pass) { return uint8_t(1u << pass); }
  uint8_t plainHooks_ = 0;  // the per-frame hooks found not overridden
  const bool* fixedUpdateGate_ = nullptr;
};

// Implements Clone with the derived class's copy constructor.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

// A component that only a scene builder makes and that is never part of a template (the game screen, the rules,
// the launcher: they read the level's context record). It has no copy: Clone gives nothing, and Instantiate of
// an object carrying one logs an error naming the class and leaves the component out of the copy. Derived
// classes need no copy constructor and may hold what cannot be copied. They name themselves for that line:
//   class GameLogic : public engine::SceneComponentOf<GameLogic> {
//     public: static constexpr const char* kComponentName = "GameLogic"; ...
template <class Derived, class Base = Component>
class SceneComponentOf : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override { return nullptr; }
  const char* SceneOnlyName() const override { return Derived::kComponentName; }
};

}  // namespace engine
