/*
 * Turns the picture options into one laid-out view on the engine's UI root, or into one error
 * line. Each stage needs the one before it: the string table goes in before any package is read,
 * package problems are checked before a component is created, and controller pages are chosen
 * before the view is sized and handed to the root. The show transition is then stepped to the
 * wanted moment, and the mascot comes last. A failure stops at its stage and undoes nothing, so a
 * translation or package already added stays in the registry.
 */
#include "app/ui_shot.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/core/problem_lines.h"
#include "platform/engine/engine.h"
#include "platform/resources/resources.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_controller.h"
#include "platform/ui/ui_packages.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_string_table.h"
#include "platform/ui/ui_transition.h"
#include "platform/ui/ui_graph.h"
#include "progression/language_table.h"
#include "progression/popups/win_mascot.h"

namespace app {

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Depth first: the object itself, then its children's trees.
template <class Found>
Found* FindInTree(engine::ui::UiObject& object, const std::function<Found*(engine::ui::UiComponent&)>& find) {
  // An object that is not a component is not offered to find, but its children are still searched.
  if (auto* component = dynamic_cast<engine::ui::UiComponent*>(&object)) {
    if (Found* found = find(*component)) return found;
  }
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    if (Found* found = FindInTree(*object.ChildAt(i), find)) return found;
  }
  return nullptr;
}

// The view's own transitions are tried under all the names first, so its "ani_show" wins over a
// nested "show". Null when neither pass finds one.
engine::ui::UiTransition* ShowTransition(engine::ui::UiComponent& view) {
  for (const char* name : kShowTransitions) {
    if (engine::ui::UiTransition* own = view.GetTransition(name)) return own;
  }
  // The name is the outer loop, so its order outranks depth: a deeply nested "show" beats an
  // "ani_show" in the first child.
  for (const char* name : kShowTransitions) {
    auto* nested = FindInTree<engine::ui::UiTransition>(
        view, [name](engine::ui::UiComponent& component) { return component.GetTransition(name); });
    if (nested) return nested;
  }
  return nullptr;
}

// "UI/Win.xml has 2 problems, listed above": the line that ends a file's logged problem lines.
std::string ProblemsListedAbove(const std::string& file, size_t count) {
  const size_t listed = engine::ProblemLines::kMaxLines;
  // One problem gives "UI/Win.xml has 1 problem, listed above"; a count over the limit names the
  // limit instead, as "more than N problems, the first listed above".
  return file + " has " +
         (count > listed ? "more than " + std::to_string(listed) + " problems, the first"
                         : std::to_string(count) + (count == 1 ? " problem," : " problems,")) +
         " listed above";
}

// Sprites are skipped; a package holding nothing else gives "", which the caller reports as having
// no component to show.
std::string FirstComponentName(const engine::ui::UiPackageDesc& package) {
  for (const auto& item : package.items) {
    if (!item.isSprite) return item.name;
  }
  return "";
}

}  // namespace

bool BuildUiShot(engine::Engine& engine, const AppOptions& options, ScreenSize size, std::string& error) {
  engine::ui::UiPackages& packages = engine.GetUiPackages();
  const std::string language = options.uiLanguage.empty() ? "English" : options.uiLanguage;
  const std::string tableName = std::string(Popvale::kStringTablePrefix) + language;
  if (engine.GetResources().Exists(tableName)) {
    auto table = engine::ui::UiStringTable::Load(engine.GetResources(), tableName);
    // Load has logged the table's problems; a damaged table makes no picture, as a damaged package does not.
    if (!table->Problems().empty()) {
      error = "--lang " + language + ": " + ProblemsListedAbove(tableName + ".xml", table->Problems().size());
      return false;
    }
    packages.SetTranslation(std::move(table));
  } else if (!options.uiLanguage.empty()) {
    // Only a language named in the options makes a missing table an error; when none is named, the
    // default is passed over and the texts stay untranslated.
    error = "--lang " + language + ": there is no string table " + tableName;
    return false;
  }

  // As before every popup: the shared icons of "Common" are there for the loaders' "ui://" addresses.
  const engine::ui::UiPackageDesc* common = packages.AddPackage("UI/Common");
  const std::string resource = "UI/" + options.uiPackage;
  // Looked at first, so a package that is not there, or not a file, is this one line and not a log line too.
  const engine::ResourceLookup lookup = engine.GetResources().Examine(resource);
  const engine::ui::UiPackageDesc* package = lookup.found ? packages.AddPackage(resource) : nullptr;
  if (!package) {
    const engine::ui::UiPackages::ReadFailure* failure = packages.FailureOf(resource);
    // The lookup explains a resource that was not found, the registry's failure record one that
    // was found but not read. Without such a record the package counts as missing.
    const bool missing = lookup.found ? !failure || failure->missing : lookup.missing;
    const std::string reason = lookup.found ? (failure ? failure->reason : "cannot be read") : lookup.reason;
    error = "--package " + options.uiPackage + ": " +
            (missing ? "there is no package " + resource + ".xml" : resource + ".xml " + reason);
    return false;
  }
  // The registry has logged each problem of a package it read; a damaged package makes no picture.
  for (const engine::ui::UiPackageDesc* read : {common, package}) {
    // A null entry here can only be "Common", so a picture is still made without it.
    if (!read || read->problems.empty()) continue;
    error = "--package " + options.uiPackage + ": " + ProblemsListedAbove(read->file, read->problems.size());
    return false;
  }
  const std::string item = options.uiItem.empty() ? FirstComponentName(*package) : options.uiItem;
  if (item.empty()) {
    error = "--package " + options.uiPackage + ": " + package->file + " has no component to show";
    return false;
  }
  // A sprite of the same name does not count, so asking for one ends in the error below.
  const bool known = std::any_of(package->items.begin(), package->items.end(),
                                 [&item](const engine::ui::UiItemDesc& desc) { return !desc.isSprite && desc.name == item; });
  std::unique_ptr<engine::ui::UiComponent> view = known ? packages.CreateComponent(options.uiPackage, item) : nullptr;
  if (!view) {
    error = "--item " + item + ": the package " + options.uiPackage + " has no component of that name";
    return false;
  }

  for (const auto& [name, index] : options.uiControllers) {
    engine::ui::UiController* controller = view->GetController(name);
    if (!controller) {
      controller = FindInTree<engine::ui::UiController>(
          *view, [&name](engine::ui::UiComponent& component) { return component.GetController(name); });
    }
    if (!controller) {
      error = "--controller " + name + ": " + item + " has no controller of that name";
      return false;
    }
    // With 3 pages, 0 to 2 pass; -1 and 3 are refused before they reach the controller.
    if (index < 0 || index >= controller->PageCount()) {
      error = "--controller " + name + "=" + std::to_string(index) + ": it has pages 0 to " +
              std::to_string(controller->PageCount() - 1);
      return false;
    }
    controller->SetSelectedIndex(index);
  }

  engine::ui::UiRoot& root = engine.GetUi();
  // Must come before root.Size() is read below, since both the resize and the centring depend on
  // it.
  root.SetWindowSize(size.width, size.height);
  const engine::Vec2 design = engine::ui::kUiDesignSize;
  // Both sides must reach the design size; a view of full width but less height is centred
  // instead. In a root 1000 wide, a view 400 wide lands at x = 300.
  if (view->Size().x >= design.x && view->Size().y >= design.y) {
    view->SetSize(root.Size());
  } else {
    view->SetPosition((root.Size() - view->Size()) * 0.5f);
  }
  // Taken before the move, which leaves view null; the root holds the component from then on.
  engine::ui::UiComponent* shown = view.get();
  root.AddView(std::move(view));

  if (engine::ui::UiTransition* show = ShowTransition(*shown)) {
    // A time of 0 skips the loop, leaving the transition just started.
    const float end = options.shotTime.value_or(show->Duration());
    show->Play(1);
    for (float at = 0.0f; at < end;) {
      // The last step is cut short so the clock stops on end: 0.04 s runs as two steps of 1/60 s
      // and one of about 0.0067 s.
      const float step = std::min(kStep, end - at);
      engine::ui::AdvanceTransitionsInTree(*shown, step, {});
      at += step;
    }
  }
  if (options.uiMascot) {
    // The cast gives null both for a path that leads nowhere and for a child that is not a graph,
    // so the two share one message.
    auto* graph = dynamic_cast<engine::ui::UiGraph*>(shown->GetChildByPath(Popvale::WinMascot::kGraphPath));
    if (!graph) {
      error = std::string("--mascot: ") + item + " has no graph " + Popvale::WinMascot::kGraphPath;
      return false;
    }
    if (!Popvale::HostWinMascot(engine.GetWorld(), *graph, Popvale::WinMascot::kScale)) {
      error = std::string("--mascot: ") + Popvale::WinMascot::kSkeleton + " cannot be shown";
      return false;
    }
  }
  return true;
}

}  // namespace app
