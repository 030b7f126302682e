#pragma once
// A button: a component that takes presses on its whole box.
//
// By convention its child named "title" (a text) shows the title and its child named "icon" (a loader) the icon:
// SetTitle / SetIcon (and a controller's `text` / `url`) write them. A press shows the pressed look (darken:
// dimmer; scale: 95 % around the centre; none) until the release. A release on the button clicks it: a toggle
// first flips `selected` and runs onChanged, then every button runs onClick. Greyed draws dimmer and still
// clicks; set Touchable(false) as well to refuse presses. A controller named "button" of the button follows its
// state when it has pages with these names: "up", "down" (pressed), "selected" (a selected toggle).

#include <functional>
#include <string>

#include "platform/ui/ui_component.h"

namespace engine::ui {

enum class UiButtonMode : uint8_t { Push, Toggle };
enum class UiPressedLook : uint8_t { Darken, Scale, None };

class UiButton : public UiComponent {
 public:
  UiButton() : UiComponent(UiKind::Button) {}

  UiButtonMode mode = UiButtonMode::Push;
  UiPressedLook pressedLook = UiPressedLook::Darken;
  std::function<void(UiButton&)> onClick;
  std::function<void(UiButton&)> onChanged;

  bool Selected() const { return selected_; }
  // Sets the toggle state; runs onChanged when it changes (not on a push button, which is never selected).
  void SetSelected(bool selected);
  bool Pressed() const { return pressed_; }
  void SetPressed(bool pressed);

  void SetTitle(std::string title);
  std::string Title() const;
  void SetIcon(std::string url);
  void SetText(std::string text) override { SetTitle(std::move(text)); }
  std::string Text() const override { return Title(); }
  void SetUrl(std::string url) override { SetIcon(std::move(url)); }
  std::string Url() const override;
  void SetGreyed(bool greyed) override { greyed_ = greyed; }
  bool Greyed() const override { return greyed_; }

  // What a release on the button does (see above).
  void Click();

  bool HitsOwnBox() const override { return true; }
  void AdjustDrawState(UiDrawState& state) const override;

 private:
  void FollowState();

  bool selected_ = false;
  bool pressed_ = false;
  bool greyed_ = false;
};

}  // namespace engine::ui
