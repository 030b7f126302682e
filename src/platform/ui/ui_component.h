#pragma once
// Components (a tree of children with controllers and transitions of their own) and groups (plain containers).
//
// A component's own box takes no press: only its children do (a full-screen view leaves the rest of the screen
// to what lies under it). Controllers and transitions are owned by the component; the root advances the
// transitions of every component it shows once per frame (AdvanceTransitions).

#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/ui_controller.h"
#include "platform/ui/ui_object.h"
#include "platform/ui/ui_transition.h"

namespace engine::ui {

class UiComponent : public UiObject {
 public:
  UiComponent() : UiObject(UiKind::Component) {}
  ~UiComponent() override;

  UiController* GetController(std::string_view name) const;
  UiController* AddController(std::unique_ptr<UiController> controller);
  size_t ControllerCount() const { return controllers_.size(); }
  UiController* ControllerAt(size_t index) const { return controllers_[index].get(); }

  UiTransition* GetTransition(std::string_view name) const;
  UiTransition* AddTransition(std::unique_ptr<UiTransition> transition);
  size_t TransitionCount() const { return transitions_.size(); }
  UiTransition* TransitionAt(size_t index) const { return transitions_[index].get(); }

  // Advances this component's playing transitions (not those of nested components).
  void AdvanceTransitions(float seconds, const UiSoundSink& sound);

  bool HitsOwnBox() const override { return false; }

 protected:
  explicit UiComponent(UiKind kind) : UiObject(kind) {}

 private:
  std::vector<std::unique_ptr<UiController>> controllers_;
  std::vector<std::unique_ptr<UiTransition>> transitions_;
};

class UiGroup : public UiObject {
 public:
  UiGroup() : UiObject(UiKind::Group) {}
  bool HitsOwnBox() const override { return false; }
};

// Advances the transitions of `object` and of every component below it.
void AdvanceTransitionsInTree(UiObject& object, float seconds, const UiSoundSink& sound);

}  // namespace engine::ui
