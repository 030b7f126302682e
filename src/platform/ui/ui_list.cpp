/*
 * Arranges children as a row, column or grid, scrolls them and recycles removed ones. Items leave
 * through the pool calls and come back through AddItemFromPool, matched by resource address. Each
 * of these changes ends in LayoutItems, which also measures the content and brings the scroll
 * offset back into range.
 */
#include "platform/ui/ui_list.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/ui/ui_packages.h"

namespace engine::ui {

UiObject* UiList::AddItemFromPool(const std::string& url) {
  const std::string& address = url.empty() ? itemUrl : url;
  auto pooled = pool_.find(address);
  std::unique_ptr<UiObject> item;
  if (pooled != pool_.end() && !pooled->second.empty()) {
    // A pooled item comes back as it was left: nothing here resets its text or state, so the
    // caller must fill it in again.
    item = std::move(pooled->second.back());
    pooled->second.pop_back();
  } else if (packages_) {
    item = packages_->CreateObjectFromUrl(address);
  }
  if (!item) {
    Log::Error("UI list \"" + Name() + "\": no item at \"" + address + "\"");
    return nullptr;
  }
  // This address is the key under which the item is pooled later, so it must equal the one looked
  // up above.
  item->SetResourceUrl(address);
  return AddItem(std::move(item));
}

UiObject* UiList::AddItem(std::unique_ptr<UiObject> item) {
  UiObject* added = AddChild(std::move(item));
  LayoutItems();
  return added;
}

void UiList::RemoveChildToPool(UiObject* item) {
  std::unique_ptr<UiObject> removed = RemoveChild(item);
  if (!removed) return;
  pool_[removed->ResourceUrl()].push_back(std::move(removed));
  LayoutItems();
}

// Takes children from the end and lays out once after the loop, not once per item.
void UiList::RemoveChildrenToPool() {
  while (ChildCount() > 0) {
    std::unique_ptr<UiObject> removed = RemoveChild(ChildAt(ChildCount() - 1));
    pool_[removed->ResourceUrl()].push_back(std::move(removed));
  }
  LayoutItems();
}

size_t UiList::PoolSize() const {
  size_t n = 0;
  for (const auto& [url, items] : pool_) n += items.size();
  return n;
}

void UiList::LayoutItems() {
  // At least one column, so a count of zero or less still places items.
  const int perRow = layout == UiListLayout::Grid ? std::max(columns, 1) : 1;
  float x = padding.left, y = padding.top, rowHeight = 0.0f, right = 0.0f, bottom = 0.0f;
  int column = 0;
  for (size_t i = 0; i < ChildCount(); ++i) {
    UiObject* item = ChildAt(i);
    const Vec2 size = item->Size();
    if (layout == UiListLayout::Row) {
      item->SetPosition({x, y});
      x += size.x + gap;
    } else if (layout == UiListLayout::Column) {
      item->SetPosition({x, y});
      y += size.y + gap;
    } else {
      // Wraps before placing, so a full last row opens no empty one. Two columns of 100 by 50
      // items with gap 10 and no padding land at (0, 0), (110, 0) and (0, 60). The tallest item of
      // a row sets the step to the next.
      if (column == perRow) {
        column = 0;
        x = padding.left;
        y += rowHeight + gap;
        rowHeight = 0.0f;
      }
      item->SetPosition({x, y});
      x += size.x + gap;
      rowHeight = std::max(rowHeight, size.y);
      ++column;
    }
    right = std::max(right, item->Position().x + size.x);
    bottom = std::max(bottom, item->Position().y + size.y);
  }
  contentLength_ = scroll == UiScroll::Horizontal ? right + padding.right : bottom + padding.bottom;
  // Clamps the old offset again, since the content may have become shorter.
  ScrollTo(offset_);
}

float UiList::MaxScroll() const {
  if (scroll == UiScroll::None) return 0.0f;
  const float view = scroll == UiScroll::Horizontal ? Size().x : Size().y;
  // Content of 110 in a view of 80 scrolls by at most 30; content that fits gives 0.
  return std::max(0.0f, contentLength_ - view);
}

void UiList::ScrollTo(float offset) { offset_ = std::clamp(offset, 0.0f, MaxScroll()); }

void UiList::ScrollToItem(size_t index) {
  const UiObject* item = ChildAt(index);
  if (!item) return;
  // The padding is taken off so that the first item leads to offset 0 and the padding stays
  // visible before the item.
  ScrollTo(scroll == UiScroll::Horizontal ? item->Position().x - padding.left : item->Position().y - padding.top);
}

// Scrolling shifts the space of all children and leaves their positions as laid out, so ScrollTo
// needs no new layout.
Affine2D UiList::ChildSpace() const {
  Affine2D t;
  if (scroll == UiScroll::Horizontal) t.tx = -offset_;
  if (scroll == UiScroll::Vertical) t.ty = -offset_;
  return t;
}

}  // namespace engine::ui
