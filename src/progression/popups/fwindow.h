#pragma once
// FWindow: the base of toolkit windows (non-modal screen furniture such as the level map's top bar), a component
// on the popup manager's object, kept in the manager's window list until CloseFWindows removes it.
//
// Open() builds MainView from the item "Main" of PackageName as a popup does (without a window-show report) and
// takes the tagged "Screen" object as ParentScreen; Close() removes MainView from the UI root and disposes of it.
// Both may run again: a language change closes every window and opens it again from its package.

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "progression/popups/package_view.h"

namespace engine::ui {
class UiComponent;
}

namespace Popvale {

class FWindow : public engine::Component {
 public:
  engine::Ref<engine::GameObject> ParentScreen;
  std::string PackageName;

  engine::ui::UiComponent* MainView() const { return view_.Get(); }

  virtual void Open();
  virtual void Close();

  void OnDestroy() override;

 private:
  PackageView view_;
};

}  // namespace Popvale
