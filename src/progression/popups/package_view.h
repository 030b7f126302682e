#pragma once
// The view of a toolkit popup or window, built the same way for both:
//   the toolkit's display stage goes on engine layer 11 (the scene cameras leave that layer out);
//   the package "UI/" + name is added; its item is created, sized to the UI root, its size bound to the root's
//   (it follows the root when the window resizes), centred, and added to the root on top of the other views.
// A package or item that cannot be made gives false, Problem() (the line that says why, naming the file:
// "UI/Terms.xml:10: not well-formed XML: …", "UI/Terms.xml is a folder, not a file") and one log line besides the
// registry's own. ShowNotice then puts the popup notice (popup_notice.h) in the view's place: Get() stays nullptr,
// Notice() is it.
//
// The view is owned by the root; PackageView remembers it weakly, so a view that is already gone (the root let
// it go) is never touched again.

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Engine;
namespace ui {
class UiComponent;
}
}  // namespace engine

namespace Popvale {

class PackageView {
 public:
  bool Show(engine::Engine& engine, std::string_view package, std::string_view item);
  // After a failed Show: the notice saying Problem(), with `note` under it.
  void ShowNotice(engine::Engine& engine, const std::string& note);
  // Removes the view (or the notice) from the root and disposes of it; nothing when there is none.
  void Dispose(engine::Engine& engine);
  // The view while it lives, else nullptr.
  engine::ui::UiComponent* Get() const;
  // The notice while it lives, else nullptr.
  engine::ui::UiComponent* Notice() const;
  // Why the last Show failed ("" after one that succeeded).
  const std::string& Problem() const { return problem_; }

 private:
  engine::ui::UiComponent* Live() const;
  void Keep(engine::Engine& engine, std::unique_ptr<engine::ui::UiComponent> view, bool notice);

  engine::ui::UiComponent* view_ = nullptr;
  std::weak_ptr<const int> life_;
  bool notice_ = false;
  std::string problem_;
};

}  // namespace Popvale
