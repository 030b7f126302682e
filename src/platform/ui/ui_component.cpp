/*
 * Stores a component's controllers and transitions, finds them by name and steps the transitions
 * through a whole tree. AdvanceTransitionsInTree collects the components first and advances them
 * afterwards, so one added by a callback waits for the next call.
 */
#include "platform/ui/ui_component.h"

namespace engine::ui {

UiComponent::~UiComponent() {
  // Transitions go before the children they animate; none may call back into a half-destroyed component.
  transitions_.clear();
}

// Returns the first match, so with duplicate names the later controller is reached only by index;
// null when there is none.
UiController* UiComponent::GetController(std::string_view name) const {
  for (const auto& c : controllers_) {
    if (c->Name() == name) return c.get();
  }
  return nullptr;
}

// Appends, so indices follow the order of adding, which the builder's rules rely on. The returned
// pointer outlasts growth of the vector, as the controller itself does not move.
UiController* UiComponent::AddController(std::unique_ptr<UiController> controller) {
  controllers_.push_back(std::move(controller));
  return controllers_.back().get();
}

UiTransition* UiComponent::GetTransition(std::string_view name) const {
  for (const auto& t : transitions_) {
    if (t->Name() == name) return t.get();
  }
  return nullptr;
}

UiTransition* UiComponent::AddTransition(std::unique_ptr<UiTransition> transition) {
  transitions_.push_back(std::move(transition));
  return transitions_.back().get();
}

void UiComponent::AdvanceTransitions(float seconds, const UiSoundSink& sound) {
  const std::weak_ptr<const int> life = LifeToken();
  for (size_t i = 0; i < transitions_.size() && !life.expired(); ++i) transitions_[i]->Advance(seconds, sound);
}

namespace {
void GatherComponents(UiObject& object, std::vector<std::pair<UiComponent*, std::weak_ptr<const int>>>& out) {
  if (UiComponent* component = object.AsComponent()) {
    // A component without transitions is left out, but its children are still visited.
    if (component->TransitionCount() > 0) out.emplace_back(component, component->LifeToken());
  }
  for (size_t i = 0; i < object.ChildCount(); ++i) GatherComponents(*object.ChildAt(i), out);
}
}  // namespace

void AdvanceTransitionsInTree(UiObject& object, float seconds, const UiSoundSink& sound) {
  // Gathered first: a completion callback may close a view (destroying components further down the list).
  std::vector<std::pair<UiComponent*, std::weak_ptr<const int>>> components;
  GatherComponents(object, components);
  for (const auto& [component, life] : components) {
    // The token tells whether an earlier callback destroyed this component; the raw pointer alone
    // could not.
    if (!life.expired()) component->AdvanceTransitions(seconds, sound);
  }
}

}  // namespace engine::ui
