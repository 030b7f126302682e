#pragma once
// A list: items laid out in a column, a row or a grid, scrolled inside its box and clipped to it.
//
// Items are components built from a template address (`itemUrl`, or the address given to AddItemFromPool). The
// pool keeps items handed back (RemoveChildToPool, RemoveChildrenToPool) per address, and AddItemFromPool takes
// one from it before building a new one, so reopening a list reuses its items. Every add or removal lays the items
// out again: `padding` inside the box, `gap` between items, `columns` per row of a grid.
//
// Scrolling (`scroll` vertical or horizontal): the offset runs from 0 to the content's length minus the box's,
// clamped; a drag on the list moves it, ScrollTo / ScrollToItem set it. A press released on an item without a
// drag runs onClickItem with the item.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ui_object.h"

namespace engine::ui {

class UiPackages;
enum class UiListLayout : uint8_t { Column, Row, Grid };
enum class UiScroll : uint8_t { Vertical, Horizontal, None };

struct UiPadding {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};

class UiList : public UiObject {
 public:
  UiList() : UiObject(UiKind::List) {}

  std::string itemUrl;
  UiListLayout layout = UiListLayout::Column;
  int columns = 1;
  float gap = 0.0f;
  UiScroll scroll = UiScroll::Vertical;
  UiPadding padding;
  std::function<void(UiObject& item)> onClickItem;

  void SetPackages(UiPackages* packages) { packages_ = packages; }

  // An item of `url` (empty: itemUrl) from the pool or newly built, added at the end; nullptr when the address
  // names nothing.
  UiObject* AddItemFromPool(const std::string& url = {});
  // Adds an item built elsewhere (the builder's fixed items) and lays the list out.
  UiObject* AddItem(std::unique_ptr<UiObject> item);
  void RemoveChildToPool(UiObject* item);
  void RemoveChildrenToPool();
  size_t PoolSize() const;

  float ScrollOffset() const { return offset_; }
  float MaxScroll() const;
  void ScrollTo(float offset);
  void ScrollBy(float delta) { ScrollTo(offset_ + delta); }
  void ScrollToItem(size_t index);
  void LayoutItems();

  bool ClipsChildren() const override { return true; }
  Affine2D ChildSpace() const override;

 private:
  UiPackages* packages_ = nullptr;
  std::map<std::string, std::vector<std::unique_ptr<UiObject>>, std::less<>> pool_;
  float offset_ = 0.0f;
  float contentLength_ = 0.0f;
};

}  // namespace engine::ui
