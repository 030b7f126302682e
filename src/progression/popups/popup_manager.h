#pragma once
// PopupManager: every dialog of the game goes through it. One instance, on the persistent managers object.
//
//   toolkit popups (FPopup)     CurrentFPopups, a stack (newest last); each over its own modal backdrop, a copy
//                               of the template "Prefabs/BGBlur" under the scene's canvas (CurrentPanels)
//   toolkit windows (FWindow)   CurrentFWindows, in opening order
//   template popups (Popup)     CurrentPopups, a stack of copies of object templates ("Popups/…") under the
//                               canvas, each over its own "Panel" (also in CurrentPanels)
//
// The shoot flag: PlayManager::IsCanShoot is false from the first toolkit popup's opening until the stack is
// empty again, whatever order the popups close in. Template popups never touch it.
//
// Closing: CloseFPopup(popup) removes THAT popup and its own backdrop (nothing when it is not on the stack), so
// a timed close or a late callback of an older popup never takes the newest one. ClosePopup(popup) does the same
// for template popups (their panel fades out over 0.2 s).
//
// Scene loads (the engine's scene-loaded notification): the template popups and every backdrop and panel are
// dropped, the canvas is forgotten, and every toolkit popup that does not span scene loads is closed (only the
// level-loading popup does); windows stay.
//
// Without an object tagged "Canvas" the backdrops are roots of the active scene (one warning line); without one
// tagged "Screen" ParentScreen is none. Opening never fails.
//
// Language: ChangeLanguage(code) closes every popup, closes the windows, installs the language
// (interface_language.h), removes every UI package, adds "UI/Common" again and opens every window again, so
// each rebuilds its view with the new strings.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/mono_single.h"
#include "progression/callback_list.h"
#include "game/play_manager.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "progression/callback_list.h"
#include "progression/popups/fpopup.h"
#include "progression/popups/fwindow.h"
#include "progression/popups/template_popup.h"

namespace engine {
class Transform;
}

namespace Popvale {

class ISensersHelper;
class IUrlOpener;

class PopupManager : public engine::SceneComponentOf<PopupManager, MonoSingle<PopupManager>> {
 public:
  static constexpr const char* kComponentName = "PopupManager";
  static constexpr const char* kCanvasTag = "Canvas";
  static constexpr const char* kScreenTag = "Screen";
  static constexpr const char* kBackdropTemplate = "Prefabs/BGBlur";
  static constexpr const char* kCommonPackage = "UI/Common";
  static constexpr const char* kTemplatePanelName = "Panel";
  // The backdrop's tint: opaque white, tweened to (1, 1, 1, 0.6).
  static constexpr float kBackdropFadeSeconds = 0.75f;
  static constexpr float kBackdropAlpha = 0.6f;
  // A template popup's panel: black, its alpha from 0 to 0.859375 on opening and back to 0 on closing.
  static constexpr float kPanelFadeSeconds = 0.2f;
  static constexpr float kPanelAlpha = 0.859375f;

  std::vector<engine::Ref<engine::GameObject>> CurrentPopups;
  std::vector<engine::Ref<engine::GameObject>> CurrentPanels;
  std::vector<engine::Ref<FPopup>> CurrentFPopups;
  std::vector<engine::Ref<FWindow>> CurrentFWindows;
  // Something was bought or rewarded: the in-level booster buttons subscribe.
  CallbackList<> UiUpdateEvent;

  // Seams the host fills (nullptr: reports and link openings are dropped).
  ISensersHelper* sensers = nullptr;
  IUrlOpener* urlOpener = nullptr;

  // --- toolkit popups ---------------------------------------------------------------------------------------
  // onOpened runs after the popup's creation and before its start (the next frame).
  template <class T>
  T* OpenFPopup(std::function<void(T*)> onOpened = {}, std::function<void()> buyCompleted = {}) {
    engine::GameObject* backdrop = BeginFPopup();
    T* popup = GetGameObject()->template AddComponent<T>();
    AdoptFPopup(*popup, backdrop);
    if (onOpened) onOpened(popup);
    popup->buyCompleted = std::move(buyCompleted);
    return popup;
  }
  // Removes this popup (closing it first when it has not closed) and its own backdrop; the shoot flag comes back
  // when no popup is left. Nothing when the popup is not on the stack.
  void CloseFPopup(FPopup* popup);
  // Closes the newest popup.
  void CloseFPopup();
  void CloseAllFPopup();
  bool IsOpen(const FPopup* popup) const;

  // --- windows ----------------------------------------------------------------------------------------------
  template <class T>
  T* OpenFWindow(std::function<void(T*)> onOpened = {}) {
    AddCommonPackage();
    T* window = GetGameObject()->template AddComponent<T>();
    window->Open();
    window->ParentScreen = FindScreen();
    CurrentFWindows.emplace_back(window);
    if (onOpened) onOpened(window);
    return window;
  }
  void CloseFWindows(FWindow* window);
  template <class T>
  T* GetPanel() const {
    for (const engine::Ref<FWindow>& each : CurrentFWindows) {
      if (T* typed = dynamic_cast<T*>(each.Get())) return typed;
    }
    return nullptr;
  }

  // --- template popups --------------------------------------------------------------------------------------
  // Templates are built by code once, on first use, from the builder registered under their name.
  using TemplateBuilder = std::function<engine::GameObject*(engine::World&)>;
  void RegisterTemplate(const std::string& name, TemplateBuilder builder);
  // Loads the template (it is ready on the next frame), reports the window, puts a panel and a copy of the
  // template under the canvas and runs onOpened with its T component.
  template <class T>
  void OpenPopup(const std::string& popupName, std::function<void(T*)> onOpened = {}) {
    OpenTemplatePopup(popupName, [onOpened = std::move(onOpened)](engine::GameObject& object) -> Popup* {
      T* popup = object.GetComponent<T>();
      if (popup && onOpened) onOpened(popup);
      return popup;
    });
  }
  // Takes this popup and its panel off the stacks (the popup destroys itself); nothing when it is not there.
  void ClosePopup(Popup* popup);
  // Closes the newest template popup.
  void ClosePopup();

  // --- the rest ---------------------------------------------------------------------------------------------
  void ChangeLanguage(int language);
  void ExecuteEvent() const;
  // The scene's canvas: the transform of the object tagged "Canvas", found once per scene; nullptr without one.
  engine::Transform* Canvas();
  // Drops template popups, panels and backdrops and forgets the canvas.
  void Refresh();

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::GameObject* BeginFPopup();
  void AdoptFPopup(FPopup& popup, engine::GameObject* backdrop);
  engine::GameObject* MakeBackdrop();
  engine::GameObject* Template(const std::string& name);
  void OpenTemplatePopup(const std::string& popupName, std::function<Popup*(engine::GameObject&)> take);
  friend struct TemplatePopupLoad;
  void FinishTemplatePopup(const std::string& popupName, const std::function<Popup*(engine::GameObject&)>& take);
  void RemovePanel(const engine::Ref<engine::GameObject>& panel);
  void OnSceneLoad();
  void AddCommonPackage();
  void SetCanShoot(bool value);
  engine::Ref<engine::GameObject> FindScreen() const;
  void Prune();

  // The object whose transform is the canvas (m_Canvas), weakly: it goes with its scene.
  engine::Ref<engine::GameObject> m_Canvas;
  std::map<std::string, TemplateBuilder> builders_;
  std::map<std::string, engine::Ref<engine::GameObject>> templates_;
  int sceneLoadedId_ = 0;
  bool canvasWarned_ = false;
};

}  // namespace Popvale
