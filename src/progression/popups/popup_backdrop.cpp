/*
 * Puts a full-screen image into the UI root in Awake and keeps only a weak hold on it. The modal
 * and tint fields carry the settings, so the setters also work while no sheet exists, and Awake
 * applies what they stored.
 */
#include "progression/popups/popup_backdrop.h"

#include "platform/engine/engine.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_root.h"

namespace Popvale {

// The sheet pointer and its token keep their defaults, so the copy has no sheet until its own
// Awake; sharing them would let two components remove one image.
PopupBackdrop::PopupBackdrop(const PopupBackdrop& other)
    : engine::ComponentOf<PopupBackdrop>(other), modal(other.modal), tint(other.tint) {}

void PopupBackdrop::Awake() {
  engine::ui::UiRoot& root = GetEngine().GetUi();
  auto sheet = std::make_unique<engine::ui::UiImage>();
  sheet->SetName("backdrop");
  sheet->SetSprite(kSprite);
  sheet->SetColor(tint);
  sheet->SetSize(root.Size());
  sheet->AddRelation(engine::ui::kRelateSize);
  sheet->SetTouchable(modal);
  sheetLife_ = sheet->LifeToken();
  sheet_ = sheet.get();
  root.AddView(std::move(sheet), modal);
}

engine::ui::UiImage* PopupBackdrop::Sheet() const { return sheetLife_.expired() ? nullptr : sheet_; }

void PopupBackdrop::SetTint(engine::Color color) {
  tint = color;
  if (engine::ui::UiImage* sheet = Sheet()) sheet->SetColor(color);
}

void PopupBackdrop::SetModal(bool value) {
  modal = value;
  if (engine::ui::UiImage* sheet = Sheet()) {
    sheet->SetTouchable(value);
    GetEngine().GetUi().SetModal(sheet, value);
  }
}

void PopupBackdrop::OnEnable() {
  if (engine::ui::UiImage* sheet = Sheet()) sheet->SetVisible(true);
}

void PopupBackdrop::OnDisable() {
  if (engine::ui::UiImage* sheet = Sheet()) sheet->SetVisible(false);
}

void PopupBackdrop::OnDestroy() {
  if (engine::ui::UiImage* sheet = Sheet()) GetEngine().GetUi().RemoveView(sheet);
  sheet_ = nullptr;
  sheetLife_.reset();
}

}  // namespace Popvale
