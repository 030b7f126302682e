#pragma once
// A controller: a named page selector of a component. Its pages have names and indices (from 0); selecting a
// page applies the rules of the component's children that name this controller: on a page a rule lists, the
// child takes the rule's values; on any other page it takes back the values it was declared with.
//
// Order: SetSelectedIndex changes the index, applies every rule (in declaration order), then runs onChanged. An
// index out of range is refused with a log line; selecting the page already selected changes nothing and runs
// no callback.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ui_properties.h"

namespace engine::ui {

class UiComponent;

// One `<when>` of a child: `target` is the child's dotted path inside the owning component.
struct UiWhenRule {
  std::string target;
  std::vector<bool> pages;  // one flag per page of the controller
  UiPropertySet values;
  UiPropertySet declared;  // the child's values of the same properties when it was built
};

class UiController {
 public:
  UiController(UiComponent& owner, std::string name, std::vector<std::string> pages, int selected);

  const std::string& Name() const { return name_; }
  int PageCount() const { return int(pages_.size()); }
  const std::vector<std::string>& PageNames() const { return pages_; }
  // The index of the page with this name, or -1.
  int PageIndex(std::string_view page) const;

  int SelectedIndex() const { return selected_; }
  void SetSelectedIndex(int index);
  const std::string& SelectedPage() const;
  // False (and a log line) when there is no page of that name.
  bool SetSelectedPage(std::string_view page);

  void AddRule(UiWhenRule rule) { rules_.push_back(std::move(rule)); }
  // Applies every rule for the current page (done by every change of page; the builder runs it once at the end).
  void ApplyRules();

  std::function<void(UiController&)> onChanged;

 private:
  UiComponent* owner_;
  std::string name_;
  std::vector<std::string> pages_;
  int selected_ = 0;
  std::vector<UiWhenRule> rules_;
};

}  // namespace engine::ui
