#pragma once
// The sheet under a popup. In the toolkit it is a full-screen UI image (the dark see-through "UI_Backdrop"
// picture) placed under the popup's view, sized to the UI root and following it; the engine object carrying this
// component lives under the scene's canvas, so a scene load takes the sheet away with the scene.
//
//   toolkit popups ("Prefabs/BGBlur")  modal: it takes every press that reaches it, so nothing under the popup
//                                      (the launcher, the board, the map) is pressed; tinted opaque white, then
//                                      tweened to (1, 1, 1, 0.6)
//   template popups ("Panel")          takes no press; tinted black at alpha 0, faded to 0.859375
// The sheet goes when the component is destroyed (and hides while it is disabled).

#include <memory>
#include <string>

#include "platform/core/color.h"
#include "platform/scene/component.h"

namespace engine::ui {
class UiImage;
}

namespace Popvale {

class PopupBackdrop : public engine::ComponentOf<PopupBackdrop> {
 public:
  static constexpr const char* kSprite = "UI_Backdrop";

  PopupBackdrop() = default;
  // A copy takes the settings, never the original's sheet.
  PopupBackdrop(const PopupBackdrop& other);

  bool modal = true;
  engine::Color tint = engine::Color::White();

  // Whether the sheet takes presses (and every press that reaches it); the sheet follows at once.
  void SetModal(bool value);
  void SetTint(engine::Color color);
  engine::Color Tint() const { return tint; }
  // The sheet while it is shown, else nullptr.
  engine::ui::UiImage* Sheet() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::ui::UiImage* sheet_ = nullptr;
  std::weak_ptr<const int> sheetLife_;
};

}  // namespace Popvale
