#pragma once
// FPopup: the base of every toolkit popup, a component added to the popup manager's persistent object by
// PopupManager::OpenFPopup<T>.
//
// Creation (Awake): a subclass sets PackageName, then calls FPopup::Awake, which
//   1. takes the screen object of the scene (tagged "Screen") as ParentScreen;
//   2. builds MainView from the item "Main" of the package (see package_view.h);
//   3. reports the window: ISensersHelper::OnWindowShow(PackageName, MainView's resource address).
// When the view cannot be made (the package file missing, not a file or damaged), the popup shows the popup
// notice instead (popup_notice.h: the problem line naming the file, and NoticeNote()), so the player is never
// left before an empty screen; MainView() is nullptr and Notice() the notice. Its "OK" runs OnNoticeDismissed,
// which closes the popup unless a subclass has the flow go on another way.
// Start (the next frame, after the opener's onOpened): plays MainView's transition "show" once when it has one.
//
// Closing: Close() removes MainView from the UI root, disposes of it and tells the manager, which takes THIS
// popup (and its own backdrop) off its stack and destroys the component. Close is idempotent: a second call, a
// timed close after the popup went, or a late callback does nothing. Every way a popup goes (Close, the manager's
// CloseAllFPopup, a scene load, the destruction of the manager's object) runs OnClosing exactly once first:
// subclasses drop their subscriptions there (the lives timer, coin changes).

#include <functional>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "progression/popups/click_registration.h"
#include "progression/popups/package_view.h"

namespace engine::ui {
class UiComponent;
}

namespace Popvale {

class PopupManager;

class FPopup : public engine::Component {
 public:
  // The screen object of the scene when the popup opened (the object tagged "Screen"), or none.
  engine::Ref<engine::GameObject> ParentScreen;
  std::string PackageName;
  // Given by the opener; the booster shop runs it after a purchase.
  std::function<void()> buyCompleted;

  engine::ui::UiComponent* MainView() const { return view_.Get(); }
  // The notice shown in the view's place, or nullptr.
  engine::ui::UiComponent* Notice() const { return view_.Notice(); }
  // A component of the parent screen seen as T (a class or an interface such as ILoadingScreen), or nullptr.
  template <class T>
  T* ParentScreenAs() const {
    engine::GameObject* screen = ParentScreen.Get();
    return screen ? screen->GetComponent<T>() : nullptr;
  }

  // Whether the popup stays open across a scene load (the level-loading popup); every other is closed by one.
  virtual bool SpansSceneLoad() const { return false; }
  virtual void Close();
  bool IsClosed() const { return closed_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 protected:
  // Runs once, whichever way the popup goes, before its view is disposed of.
  virtual void OnClosing() {}
  // What the notice says happens after "OK" ("" for nothing more), and what "OK" does: closes the popup.
  virtual std::string NoticeNote() const { return ""; }
  virtual void OnNoticeDismissed() { Close(); }
  // onClickAddExt with this popup as the handler's owner and the manager's analytics seam.
  void AddClick(engine::ui::UiObject* object, std::string handlerName, std::function<void()> action);

 private:
  friend class PopupManager;
  // OnClosing and the view's disposal, once.
  void TearDown();

  PackageView view_;
  engine::Ref<engine::GameObject> backdrop_;
  bool closed_ = false;
  bool tornDown_ = false;
};

}  // namespace Popvale
