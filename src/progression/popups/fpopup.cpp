/*
 * Carries a popup from creation to teardown. Awake either shows the package view and reports it,
 * or falls back to the notice and wires its button; Start then plays the opening transition. Close
 * and OnDestroy both end in TearDown, and two flags keep the paths from repeating each other.
 */
#include "progression/popups/fpopup.h"

#include "platform/scene/world.h"
#include "platform/ui/ui_component.h"
#include "progression/popups/popup_manager.h"
#include "progression/popups/popup_ports.h"

namespace Popvale {

void FPopup::Awake() {
  ParentScreen = GetGameObject()->GetWorld().FindWithTag(PopupManager::kScreenTag);
  if (!view_.Show(GetEngine(), PackageName, "Main")) {
    view_.ShowNotice(GetEngine(), NoticeNote());
    if (engine::ui::UiComponent* notice = view_.Notice()) {
      AddClick(notice->GetChildByPath("panel.ok"), "NoticeOk", [this] { OnNoticeDismissed(); });
    }
    return;
  }
  PopupManager* manager = PopupManager::Instance();
  if (ISensersHelper* reports = manager ? manager->sensers : nullptr) {
    reports->OnWindowShow(PackageName, view_.Get()->ResourceUrl());
  }
}

void FPopup::Start() {
  engine::ui::UiComponent* view = MainView();
  if (!view) return;
  if (engine::ui::UiTransition* show = view->GetTransition("show")) show->Play(1);
}

void FPopup::Close() {
  if (closed_) return;
  closed_ = true;
  TearDown();
  // Comes last: if the manager destroys the component here, OnDestroy finds tornDown_ set and does
  // nothing more.
  if (PopupManager* manager = PopupManager::Instance()) manager->CloseFPopup(this);
}

void FPopup::TearDown() {
  if (tornDown_) return;
  // Set before OnClosing, so an override that calls Close cannot enter teardown twice.
  tornDown_ = true;
  OnClosing();
  view_.Dispose(GetEngine());
}

void FPopup::OnDestroy() {
  closed_ = true;
  TearDown();
}

void FPopup::AddClick(engine::ui::UiObject* object, std::string handlerName, std::function<void()> action) {
  PopupManager* manager = PopupManager::Instance();
  onClickAddExt(object, ClickHandler{this, std::move(handlerName), std::move(action)},
                manager ? manager->sensers : nullptr);
}

}  // namespace Popvale
