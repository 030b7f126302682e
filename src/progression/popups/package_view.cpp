/*
 * Builds a view from a UI package and hands it to the UI root, keeping a bare pointer beside the
 * view's life token. Get tests the token before giving the pointer out, and Dispose goes through
 * Get for the same reason.
 */
#include "progression/popups/package_view.h"

#include <string>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_packages.h"
#include "platform/ui/ui_root.h"

namespace Popvale {

bool PackageView::Show(engine::Engine& engine, std::string_view package, std::string_view item) {
  // The old view goes first, so a Show that fails leaves no view rather than the previous one.
  Dispose(engine);
  engine::ui::UiRoot& root = engine.GetUi();
  root.displayLayer = engine::kUiDisplayLayer;
  engine::ui::UiPackages& packages = engine.GetUiPackages();
  if (!packages.AddPackage("UI/" + std::string(package))) {
    engine::Log::Error("popup: the package \"UI/" + std::string(package) + "\" could not be added");
    return false;
  }
  std::unique_ptr<engine::ui::UiComponent> view = packages.CreateComponent(package, item);
  if (!view) {
    engine::Log::Error("popup: the item \"" + std::string(item) + "\" of \"" + std::string(package) +
                       "\" could not be made");
    return false;
  }
  view->SetSize(root.Size());
  view->AddRelation(engine::ui::kRelateSize);
  // Token and pointer must be taken before the move into the root, which leaves the local owner
  // empty.
  life_ = view->LifeToken();
  view_ = view.get();
  root.AddView(std::move(view));
  view_->Center();
  return true;
}

void PackageView::Dispose(engine::Engine& engine) {
  if (engine::ui::UiComponent* view = Get()) engine.GetUi().RemoveView(view);
  view_ = nullptr;
  life_.reset();
}

engine::ui::UiComponent* PackageView::Get() const { return life_.expired() ? nullptr : view_; }

}  // namespace Popvale
