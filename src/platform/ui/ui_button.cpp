/*
 * Holds a button's toggle, press and grey state and passes it on. SetSelected and SetPressed store
 * the new state and let FollowState pick the controller page, while AdjustDrawState reads the
 * state when drawing. Titles and icons are not stored here but read from and written to the named
 * children.
 */
#include "platform/ui/ui_button.h"

#include "platform/ui/ui_transform.h"

namespace engine::ui {

void UiButton::SetSelected(bool selected) {
  if (mode != UiButtonMode::Toggle || selected == selected_) return;
  selected_ = selected;
  FollowState();
  if (onChanged) onChanged(*this);
}

void UiButton::SetPressed(bool pressed) {
  pressed_ = pressed;
  FollowState();
}

void UiButton::SetTitle(std::string title) {
  if (UiObject* child = GetChild("title")) child->SetText(std::move(title));
}

std::string UiButton::Title() const {
  const UiObject* child = GetChild("title");
  return child ? child->Text() : std::string();
}

void UiButton::SetIcon(std::string url) {
  if (UiObject* child = GetChild("icon")) child->SetUrl(std::move(url));
}

std::string UiButton::Url() const {
  const UiObject* child = GetChild("icon");
  return child ? child->Url() : std::string();
}

void UiButton::Click() {
  // onChanged may destroy the button, so its life is checked before onClick is touched.
  const std::weak_ptr<const int> life = LifeToken();
  if (mode == UiButtonMode::Toggle) SetSelected(!selected_);
  if (!life.expired() && onClick) onClick(*this);
}

void UiButton::FollowState() {
  UiController* state = GetController("button");
  if (!state) return;
  // Pressed wins over selected: a selected toggle shows "down" until the release.
  const char* page = pressed_ ? "down" : (selected_ ? "selected" : "up");
  const int index = state->PageIndex(page);
  if (index >= 0) state->SetSelectedIndex(index);
}

void UiButton::AdjustDrawState(UiDrawState& state) const {
  // The factors multiply: greyed and pressed with Darken gives 0.55 * 0.8 = 0.44.
  if (greyed_) state.brightness *= 0.55f;
  if (!pressed_) return;
  if (pressedLook == UiPressedLook::Darken) state.brightness *= 0.8f;
  if (pressedLook == UiPressedLook::Scale) {
    state.transform = Compose(state.transform, Placement({0, 0}, Size(), {0.5f, 0.5f}, {0.95f, 0.95f}, 0.0f));
  }
}

}  // namespace engine::ui
