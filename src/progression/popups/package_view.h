#pragma once
// The view of a toolkit popup or window, built the same way for both:
//   the toolkit's display stage goes on engine layer 11 (the scene cameras leave that layer out);
//   the package "UI/" + name is added; its item is created, sized to the UI root, its size bound to the root's
//   (it follows the root when the window resizes), centred, and added to the root on top of the other views.
// A package or item that cannot be made gives nullptr and one log line.
//
// The view is owned by the root; PackageView remembers it weakly, so a view that is already gone (the root let
// it go) is never touched again.

#include <memory>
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
  // Removes the view from the root and disposes of it; nothing when there is none.
  void Dispose(engine::Engine& engine);
  // The view while it lives, else nullptr.
  engine::ui::UiComponent* Get() const;

 private:
  engine::ui::UiComponent* view_ = nullptr;
  std::weak_ptr<const int> life_;
};

}  // namespace Popvale
