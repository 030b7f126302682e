/*
 * Ties a window's view to its lifetime through PackageView, whose Dispose may run twice because
 * Close and OnDestroy both call it.
 */
#include "progression/popups/fwindow.h"

#include "platform/scene/world.h"
#include "progression/popups/popup_manager.h"

namespace Popvale {

void FWindow::Open() {
  ParentScreen = GetGameObject()->GetWorld().FindWithTag(PopupManager::kScreenTag);
  view_.Show(GetEngine(), PackageName, "Main");
}

void FWindow::Close() { view_.Dispose(GetEngine()); }

void FWindow::OnDestroy() { view_.Dispose(GetEngine()); }

}  // namespace Popvale
