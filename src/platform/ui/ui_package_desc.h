#pragma once
// A package as read from its file: the description every instance is built from (see ui_builder.h). Read once,
// shared by every instance; nothing here changes after reading.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_list.h"
#include "platform/ui/ui_loader.h"
#include "platform/ui/ui_object.h"
#include "platform/ui/ui_properties.h"
#include "platform/ui/ui_transition.h"

namespace engine::ui {

struct UiControllerDesc {
  std::string name;
  std::vector<std::string> pages;
  int selected = 0;
  int line = 0;
};

struct UiWhenDesc {
  int controller = 0;       // index among the enclosing component's controllers
  std::vector<bool> pages;  // one flag per page of that controller
  UiPropertySet values;
  int line = 0;
};

struct UiNodeDesc {
  UiKind kind = UiKind::Component;
  std::string name;
  int line = 0;
  // placement
  Vec2 pos = {0.0f, 0.0f};
  Vec2 size = {0.0f, 0.0f};
  Vec2 pivot = {0.5f, 0.5f};
  Vec2 scale = {1.0f, 1.0f};
  float rotation = 0.0f;
  float alpha = 1.0f;
  bool visible = true;
  bool touchable = true;
  uint8_t relations = 0;
  // image, loader, graph
  std::string sprite;
  SpriteBorder slice;
  std::optional<Color> color;
  // text
  std::string text;
  std::string tid;
  UiTextRun style;
  // button
  UiButtonMode mode = UiButtonMode::Push;
  bool selected = false;
  bool greyed = false;
  UiPressedLook pressedLook = UiPressedLook::Darken;
  std::optional<std::string> title;
  std::optional<std::string> icon;
  // loader
  std::string url;
  UiFill fill = UiFill::Scale;
  // list
  std::string itemUrl;
  UiListLayout layout = UiListLayout::Column;
  int columns = 1;
  float gap = 0.0f;
  UiScroll scroll = UiScroll::Vertical;
  UiPadding padding;
  std::vector<std::string> listItems;  // names of the items made from the template at load time
  // nested component
  std::string src;
  // components and buttons
  std::vector<UiControllerDesc> controllers;
  std::vector<std::shared_ptr<const UiTransitionDesc>> transitions;
  // every node
  std::vector<UiWhenDesc> whens;
  std::vector<UiNodeDesc> children;
};

struct UiItemDesc {
  std::string name;
  std::string id;
  bool isSprite = false;
  int line = 0;
  UiNodeDesc root;  // a sprite item: an image node of the item's sprite and size
};

struct UiPackageDesc {
  std::string name;      // "Win"
  std::string id;        // "w1npk001"
  std::string resource;  // "UI/Win"
  std::string file;      // "UI/Win.xml", as messages name it
  std::vector<UiItemDesc> items;
  std::vector<std::string> problems;  // one line each, "UI/Win.xml:12: ..."

  const UiItemDesc* FindItem(std::string_view name) const;
  const UiItemDesc* FindItemById(std::string_view id) const;
};

}  // namespace engine::ui
