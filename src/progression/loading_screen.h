#pragma once
// The controller of the first scene.
//
// Created (the scene's builder calls Created once the object exists): the managers are made (Managers::Init, so
// the progress store can keep the dates) and the first-run bookkeeping runs:
//   1. DataManager::RecordOpenDates: "first_open" stored when absent, "open_date" when absent or of another day
//      of the month (dates "yyyy/MM/dd HH:mm:ss" in local time of the engine's wall clock);
//   2. "open_after_24hours" absent: when strictly more than 24 and strictly less than 48 hours have passed since
//      "first_open", the analytics event "open_after_24hours" is sent and 1 stored; otherwise nothing, so the
//      check repeats at the next launch.
// Start: Managers::Init and the sound settings (BaseScreen); the UI package "UI/Common" is registered; then
//   - "AcceptTerms" is 1: the level list loads at the end of this frame (ScenesManager.LoadScene), so a player
//     who has accepted the terms reaches it on the second frame;
//   - otherwise the objects of HideGameObjects are hidden and the terms popup FTernsPopup opens through the popup
//     manager. Accepting the terms (the popup stores "AcceptTerms" = 1) calls ShowHideGameObjects: the analytics
//     event "login" is sent (nothing of the player is tracked before the terms are accepted; the quick login
//     starts with the host services, HostReceiverObject), the hidden objects show again and the level list
//     follows through the fade. Playing on without accepting (the popup's notice) sends nothing.
// The screen's look is its own UI view (a backdrop, the game's name, three bubbles and "Loading..."), removed
// with the scene.

#include <vector>

#include "progression/preference_keys.h"
#include "progression/base_screen.h"
#include "progression/popups/popup_ports.h"

namespace engine::ui {
class UiObject;
}

namespace Popvale {

class FTernsPopup;

class LoadingScreen : public engine::SceneComponentOf<LoadingScreen, BaseScreen>, public ILoadingScreen {
 public:
  static constexpr const char* kComponentName = "LoadingScreen";
  static constexpr std::string_view kAcceptTermsKey = prefs_keys::kAcceptTerms;
  static constexpr std::string_view kOpenAfter24HoursKey = prefs_keys::kOpenAfter24Hours;

  // The bubbles of the view.
  engine::ui::UiObject* LoadingImage = nullptr;
  // Hidden while the terms popup is shown.
  std::vector<engine::ui::UiObject*> HideGameObjects;

  void Created();
  void Start() override;
  void OnDestroy() override;

  // The terms were accepted: show the hidden objects again and go on to the level list.
  void ShowHideGameObjects() override;
  // The terms popup this screen opened, while it is open.
  FTernsPopup* TermsPopup() const;

  // Builds the screen's view into the engine's UI root.
  void BuildView();

 private:
  engine::ui::UiObject* view_ = nullptr;
  engine::Ref<FTernsPopup> terms_;
  bool leaving_ = false;
};

}  // namespace Popvale
