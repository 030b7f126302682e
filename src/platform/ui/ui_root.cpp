/*
 * Holds the top-level views as children of one stage group, whose child order is the draw order
 * and, reversed, the hit order. Ordinary views, top views and capturing views form bands in that
 * order, and FirstViewIndex finds where the next band starts. Side lists of raw pointers mark
 * which views are modal, top or capturing, so views should leave through RemoveView, which clears
 * those entries before detaching the view.
 */
#include "platform/ui/ui_root.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_component.h"

namespace engine::ui {

UiRoot::UiRoot() : stage_(std::make_unique<UiGroup>()) {
  stage_->SetName("root");
  stage_->SetPivot({0.0f, 0.0f});
  SetWindowSize(int(kUiDesignSize.x), int(kUiDesignSize.y));
}

UiRoot::~UiRoot() = default;

void UiRoot::SetWindowSize(int width, int height) {
  // At least one pixel each way, so the scale stays above zero and can be divided by. A 540 x 1200
  // window gives min(0.5, 0.625) = 0.5 and a stage of 1080 x 2400.
  window_ = {float(std::max(width, 1)), float(std::max(height, 1))};
  scale_ = std::min(window_.x / kUiDesignSize.x, window_.y / kUiDesignSize.y);
  stage_->SetSize(window_ / scale_);
}

Vec2 UiRoot::ScreenToRoot(Vec2 screen) const {
  // Half of what the root has beyond the design. With a 1080 x 2400 root the margin is (0, 240),
  // so the design's top-left corner, (0, 1920) on the screen, lands at (0, 240).
  const Vec2 margin = (Size() - kUiDesignSize) * 0.5f;
  return {screen.x + margin.x, (kUiDesignSize.y - screen.y) + margin.y};
}

// Inserting at the returned index puts a view directly beneath the lowest listed one; when none is
// on the stage, the index is the child count and the view goes on top.
size_t UiRoot::FirstViewIndex(const std::vector<const UiObject*>& views) const {
  for (size_t i = 0; i < stage_->ChildCount(); ++i) {
    if (std::find(views.begin(), views.end(), stage_->ChildAt(i)) != views.end()) return i;
  }
  return stage_->ChildCount();
}

UiObject* UiRoot::AddView(std::unique_ptr<UiObject> view, bool modal) {
  UiObject* added = stage_->AddChildAt(std::move(view), FirstViewIndex(top_));
  if (added) SetModal(added, modal);
  return added;
}

UiObject* UiRoot::AddBackView(std::unique_ptr<UiObject> view) { return stage_->AddChildAt(std::move(view), 0); }

UiObject* UiRoot::AddTopView(std::unique_ptr<UiObject> view, bool captures) {
  UiObject* added =
      captures ? stage_->AddChild(std::move(view)) : stage_->AddChildAt(std::move(view), FirstViewIndex(capturing_));
  if (!added) return nullptr;
  top_.push_back(added);
  if (captures) {
    capturing_.push_back(added);
    SetModal(added, true);
  }
  return added;
}

std::unique_ptr<UiObject> UiRoot::RemoveView(UiObject* view) {
  std::erase(modal_, view);
  std::erase(top_, view);
  std::erase(capturing_, view);
  return stage_->RemoveChild(view);
}

bool UiRoot::Capturing() const {
  // Only the stage's children are read: a view taken off the stage some other way is never touched.
  for (size_t i = 0; i < stage_->ChildCount(); ++i) {
    const UiObject* view = stage_->ChildAt(i);
    if (view->Visible() && std::find(capturing_.begin(), capturing_.end(), view) != capturing_.end()) return true;
  }
  return false;
}

void UiRoot::SetModal(UiObject* view, bool modal) {
  // Erasing first keeps a view from being listed twice when it is made modal again.
  std::erase(modal_, view);
  if (modal && view) modal_.push_back(view);
}

bool UiRoot::IsModal(const UiObject* view) const {
  return std::find(modal_.begin(), modal_.end(), view) != modal_.end();
}

void UiRoot::CollectDrawList(UiDrawList& list) const {
  UiDrawState state;
  for (size_t i = 0; i < stage_->ChildCount(); ++i) CollectObject(*stage_->ChildAt(i), list, state);
}

void UiRoot::WalkDrawn(UiDrawnVisitor& visitor) const {
  const UiDrawState state;
  // The ui:: prefix is needed because this member hides the free function of the same name.
  for (size_t i = 0; i < stage_->ChildCount(); ++i) ui::WalkDrawn(*stage_->ChildAt(i), state, visitor);
}

UiObject* UiRoot::HitTest(Vec2 rootPoint) const {
  for (size_t i = stage_->ChildCount(); i-- > 0;) {
    UiObject* view = stage_->ChildAt(i);
    if (UiObject* hit = HitTestObject(*view, rootPoint)) return hit;
    // Checked after the view's own objects, so children of a modal view still get their presses.
    if (view->Visible() && IsModal(view)) return view;
  }
  return nullptr;
}

void UiRoot::Update(float seconds) { AdvanceTransitionsInTree(*stage_, seconds, sound_); }

}  // namespace engine::ui
