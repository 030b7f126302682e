#pragma once
// A description of what the UI root draws in a frame, one record per object, for tools and tests that read a
// frame without looking at its pixels (`shot --describe`).
//
// The records follow the drawing walk (WalkDrawn): back to front, parents before their children, so an object
// invisible or of alpha 0 is left out with all its children, as is an object whose box lies wholly outside the
// clip it is drawn in (a list item scrolled out of view). Every drawn object has a record, containers included.
//
//   path      child names from the root's view down to the object, joined by "." as GetChildByPath takes them;
//             a child without a name is written "#<index among its siblings>"
//   package   the package of the nearest item the object or a parent was built from ("Win" for an object inside
//             "ui://Win/Main"); empty for objects made in code
//   item      the package address the object itself was built from ("ui://Win/Main"); empty for inner children
//   design    the axis-aligned box around the object in root space (design pixels, y down)
//   picture   the same box in the target's pixels, where root point p lands at origin + p * scale
//   alpha     the alpha it is drawn with (its own times its parents')
//   text      a text's string as drawn (placeholders filled, link tags removed); none for other kinds
//   sprite    the picture an image or a loader shows; empty for other kinds
//   controllers  each controller of a component or a button, in declaration order, with its selected page
//   hosted    the sprites a graph's hosted object draws, in drawing order (ui_hosted_sprites.h): sprite name,
//             object name, the box around its corners in the target's pixels, sorting layer and order, and the
//             colour it is drawn with (its own times the UI's fade); empty for other kinds

#include <optional>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/math.h"

namespace engine {
class JsonWriter;
}

namespace engine::ui {

class UiObject;
class UiRoot;

struct UiControllerState {
  std::string name;
  std::string page;
  int index = 0;
  bool operator==(const UiControllerState&) const = default;
};

struct UiHostedSpriteDescription {
  std::string sprite;
  std::string object;
  Rect picture;
  int layer = 0;
  int order = 0;
  Color color;
  bool operator==(const UiHostedSpriteDescription&) const = default;
};

struct UiObjectDescription {
  std::string kind;  // UiKindName
  std::string name;
  std::string path;
  std::string package;
  std::string item;
  bool button = false;
  float alpha = 1.0f;
  Rect design;
  Rect picture;
  std::optional<std::string> text;
  std::string sprite;
  std::vector<UiControllerState> controllers;
  std::vector<UiHostedSpriteDescription> hosted;
  bool operator==(const UiObjectDescription&) const = default;
};

// Appends a record for every object the root draws.
void DescribeUi(const UiRoot& root, float scale, Vec2 origin, std::vector<UiObjectDescription>& out);
// The same for one object's tree drawn alone (its parent's space taken as root space).
void DescribeUiTree(const UiObject& object, float scale, Vec2 origin, std::vector<UiObjectDescription>& out);

// The records as a JSON array, keys in the order of the struct's fields, boxes as {"x", "y", "width", "height"}.
void WriteUiDescription(const std::vector<UiObjectDescription>& objects, JsonWriter& json);
}  // namespace engine::ui
