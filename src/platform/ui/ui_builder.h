#pragma once
// Builds UI objects from package descriptions. One builder serves one top-level build: it remembers the items it
// is inside, so a component that contains itself (directly, or through `src`, loaders and list items of other
// items) is left out with one log line instead of recursing, and it stops after kUiMaxBuiltObjects objects.
//
// Order inside a component: its controllers, then its children (each with its placement, its own values and
// its `<when>` rules), then its transitions; last, every controller applies its rules for its start page.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ui_package_desc.h"

namespace engine::ui {

class UiPackages;
class UiComponent;

inline constexpr int kUiMaxBuiltObjects = 20000;

class UiBuilder {
 public:
  explicit UiBuilder(UiPackages& packages) : packages_(&packages) {}

  std::unique_ptr<UiObject> BuildItem(const UiPackageDesc& package, const UiItemDesc& item);
  void FillLoader(UiLoader& loader, const UiPackageDesc* within);

  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  struct Frame {
    const UiPackageDesc* package;
    const UiItemDesc* item;
  };
  bool Enter(const UiPackageDesc& package, const UiItemDesc& item, const std::string& place);
  void Problem(const UiPackageDesc& package, int line, const std::string& message);
  std::unique_ptr<UiObject> BuildNode(const UiPackageDesc& package, const UiNodeDesc& node, UiComponent* owner,
                                      const std::string& path);
  void BuildContents(UiComponent& target, const UiPackageDesc& package, const UiNodeDesc& contents);
  void BuildChildren(UiObject& parent, const UiPackageDesc& package, const UiNodeDesc& node, UiComponent* owner,
                     const std::string& prefix);
  void BuildFromSrc(UiComponent& target, const UiPackageDesc& package, const UiNodeDesc& node);
  std::unique_ptr<UiObject> BuildAddress(const std::string& url, const UiPackageDesc& within, int line,
                                         const char* what);

  UiPackages* packages_;
  std::vector<Frame> stack_;
  std::vector<std::string> problems_;
  int built_ = 0;
  int lastLine_ = 0;  // the line of the reference being followed, for a cycle's message
};

}  // namespace engine::ui
