#pragma once
// The controller of the first scene.
//
// Created: the first-run bookkeeping (first_run.h), with the scene options' wall clock and event sink.
// Start: Managers::Init and the sound settings (BaseScreen); the UI package "UI/Common" is registered; then
//   - "AcceptTerms" is 1: the level list loads at the end of this frame (ScenesManager.LoadScene), so a player
//     who has accepted the terms reaches it on the second frame;
//   - otherwise the objects of HideGameObjects are hidden, the terms popup opens (the options' openTermsPopup)
//     and the analytics event "login" is sent. Accepting the terms (which stores "AcceptTerms" = 1) calls
//     ShowHideGameObjects: the hidden objects show again and the level list follows through the fade.
// The screen's look is its own UI view (a backdrop, the game's name, three bubbles and "Loading..."), removed
// with the scene.

#include <vector>

#include "progression/base_screen.h"
#include "progression/first_run.h"

namespace engine::ui {
class UiObject;
}

namespace Popvale {

class LoadingScreen : public engine::SceneComponentOf<LoadingScreen, BaseScreen> {
 public:
  static constexpr const char* kComponentName = "LoadingScreen";
  static constexpr const char* kAcceptTermsKey = "AcceptTerms";

  // The bubbles of the view.
  engine::ui::UiObject* LoadingImage = nullptr;
  // Hidden while the terms popup is shown.
  std::vector<engine::ui::UiObject*> HideGameObjects;
  // What the bookkeeping did when the screen was created.
  FirstRunResult firstRun;

  // The bookkeeping of the screen's creation; the scene's builder calls it once the options are set.
  void Created();
  void Start() override;
  void OnDestroy() override;

  // The terms were accepted: show the hidden objects again and go on to the level list.
  void ShowHideGameObjects();
  bool TermsPopupOpened() const { return termsOpened_; }

  // Builds the screen's view into the engine's UI root.
  void BuildView();

 private:
  engine::ui::UiObject* view_ = nullptr;
  bool termsOpened_ = false;
  bool leaving_ = false;
};

}  // namespace Popvale
