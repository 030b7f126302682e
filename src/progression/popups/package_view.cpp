/*
 * Builds one view at a time and hands it to the UI root, keeping only a raw pointer and a weak
 * life token. Show and ShowNotice both clear the previous view, then pass the new one through
 * Keep; a failed Show leaves its reason in problem_, which ShowNotice prints. Get and Notice read
 * the same pointer, told apart by notice_.
 */
#include "progression/popups/package_view.h"

#include <string>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_packages.h"
#include "platform/ui/ui_root.h"
#include "progression/popups/popup_notice.h"

namespace Popvale {

namespace {

// Why the item of a package that the registry has tried to add cannot be made, naming the file.
std::string WhyNotMade(const engine::ui::UiPackages& packages, std::string_view package, std::string_view item) {
  // Built by appending: GCC 12 misreads a literal + temporary string chain.
  std::string resource = "UI/";
  resource.append(package);
  const engine::ui::UiPackageDesc* desc = packages.GetPackage(package);
  if (!desc) {
    const engine::ui::UiPackages::ReadFailure* failure = packages.FailureOf(resource);
    // With no recorded failure the file counts as missing: package "Terms" gives "UI/Terms.xml is
    // missing".
    return resource.append(".xml ").append(!failure || failure->missing ? "is missing" : failure->reason);
  }
  // A damaged file's first line says best why the item is not there ("not well-formed XML").
  if (!desc->FindItem(item) && !desc->problems.empty()) return desc->problems.front();
  std::string line = desc->file;
  // An item that is listed but was not created reads: the item "Main" could not be made.
  line.append(desc->FindItem(item) ? ": the item \"" : ": there is no item \"").append(item).append("\"");
  if (desc->FindItem(item)) line.append(" could not be made");
  return line;
}

}  // namespace

bool PackageView::Show(engine::Engine& engine, std::string_view package, std::string_view item) {
  // Keep overwrites the pointer, so an earlier view left in the root could no longer be removed
  // from here.
  Dispose(engine);
  problem_.clear();
  engine::ui::UiRoot& root = engine.GetUi();
  root.displayLayer = engine::kUiDisplayLayer;
  engine::ui::UiPackages& packages = engine.GetUiPackages();
  const engine::ui::UiPackageDesc* desc = packages.AddPackage("UI/" + std::string(package));
  std::unique_ptr<engine::ui::UiComponent> view =
      desc && desc->FindItem(item) ? packages.CreateComponent(package, item) : nullptr;
  if (!view) {
    problem_ = WhyNotMade(packages, package, item);
    std::string line = "popup ";
    engine::Log::Error(line.append(package).append(": cannot be shown: ").append(problem_));
    return false;
  }
  view->SetSize(root.Size());
  view->AddRelation(engine::ui::kRelateSize);
  Keep(engine, std::move(view), false);
  view_->Center();
  return true;
}

void PackageView::ShowNotice(engine::Engine& engine, const std::string& note) {
  // Dispose leaves problem_ alone, so the reason from the failed Show is still there for the
  // notice.
  Dispose(engine);
  engine::ui::UiRoot& root = engine.GetUi();
  root.displayLayer = engine::kUiDisplayLayer;
  Keep(engine, MakePopupNotice(root.Size(), problem_, note), true);
}

void PackageView::Keep(engine::Engine& engine, std::unique_ptr<engine::ui::UiComponent> view, bool notice) {
  // Token and pointer are taken before the move below empties the unique_ptr.
  life_ = view->LifeToken();
  view_ = view.get();
  notice_ = notice;
  engine.GetUi().AddView(std::move(view));
}

void PackageView::Dispose(engine::Engine& engine) {
  // Going through Live keeps a dangling view_ from reaching RemoveView when the root has already
  // dropped the view.
  if (engine::ui::UiComponent* view = Live()) engine.GetUi().RemoveView(view);
  view_ = nullptr;
  life_.reset();
  notice_ = false;
}

// A token never assigned also counts as expired, so a fresh or disposed PackageView gives nullptr.
engine::ui::UiComponent* PackageView::Live() const { return life_.expired() ? nullptr : view_; }

engine::ui::UiComponent* PackageView::Get() const { return notice_ ? nullptr : Live(); }

engine::ui::UiComponent* PackageView::Notice() const { return notice_ ? Live() : nullptr; }

}  // namespace Popvale
