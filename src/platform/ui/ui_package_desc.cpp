/*
 * Finds an item by name or id with a linear scan in which the first match wins; an empty id finds
 * nothing, because items without an id store an empty one.
 */
#include "platform/ui/ui_package_desc.h"

namespace engine::ui {

const UiItemDesc* UiPackageDesc::FindItem(std::string_view name) const {
  for (const UiItemDesc& item : items) {
    if (item.name == name) return &item;
  }
  return nullptr;
}

const UiItemDesc* UiPackageDesc::FindItemById(std::string_view id) const {
  if (id.empty()) return nullptr;
  for (const UiItemDesc& item : items) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

}  // namespace engine::ui
