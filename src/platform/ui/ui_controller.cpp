/*
 * Keeps the selected page of a component and writes the matching rule values into its children.
 * Selection by name goes through SetSelectedIndex, so both ways share the same checks and order.
 */
#include "platform/ui/ui_controller.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/ui/ui_component.h"

namespace engine::ui {

UiController::UiController(UiComponent& owner, std::string name, std::vector<std::string> pages, int selected)
    : owner_(&owner), name_(std::move(name)), pages_(std::move(pages)) {
  // At least one page must exist, or the clamp below would have no valid range. With three pages,
  // a start index of 5 becomes 2.
  if (pages_.empty()) pages_.push_back("0");
  selected_ = std::clamp(selected, 0, int(pages_.size()) - 1);
}

int UiController::PageIndex(std::string_view page) const {
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i] == page) return int(i);
  }
  return -1;
}

const std::string& UiController::SelectedPage() const { return pages_[size_t(selected_)]; }

void UiController::SetSelectedIndex(int index) {
  if (index < 0 || index >= PageCount()) {
    Log::Error("UI controller \"" + name_ + "\" of \"" + owner_->Name() + "\": page index " + std::to_string(index) +
               " is out of range (" + std::to_string(PageCount()) + " pages)");
    return;
  }
  if (index == selected_) return;
  // Stored before ApplyRules, which reads it; onChanged then sees children already updated.
  selected_ = index;
  ApplyRules();
  if (onChanged) onChanged(*this);
}

bool UiController::SetSelectedPage(std::string_view page) {
  const int index = PageIndex(page);
  if (index < 0) {
    Log::Error("UI controller \"" + name_ + "\" of \"" + owner_->Name() + "\" has no page \"" + std::string(page) +
               "\"");
    return false;
  }
  SetSelectedIndex(index);
  return true;
}

void UiController::ApplyRules() {
  // Declared values first, then the values of the rules that are on: two rules of one child for different pages
  // never undo each other.
  for (const bool applyOn : {false, true}) {
    for (const UiWhenRule& rule : rules_) {
      // A page beyond the end of the flags counts as off.
      const bool on = size_t(selected_) < rule.pages.size() && rule.pages[size_t(selected_)];
      if (on != applyOn) continue;
      // Looked up on each run, so a child that has been removed is skipped.
      UiObject* target = owner_->GetChildByPath(rule.target);
      if (target) (on ? rule.values : rule.declared).ApplyTo(*target);
    }
  }
}

}  // namespace engine::ui
