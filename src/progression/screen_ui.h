#pragma once
// Small builders for the screens' own UI (the loading screen and the level list are made in code, not from a
// package): an image, a text and a button with a title, placed in design pixels of their parent.

#include <memory>
#include <string>

#include "platform/core/color.h"
#include "platform/core/math.h"

namespace engine::ui {
class UiButton;
class UiImage;
class UiObject;
class UiText;
}  // namespace engine::ui

namespace Popvale::screen_ui {

struct TextLook {
  float fontSize = 48.0f;
  engine::Color color = engine::Color::White();
  engine::Color outline = engine::Color::Clear();
  float outlineWidth = 0.0f;
  bool bold = true;
};

engine::ui::UiImage* AddImage(engine::ui::UiObject& parent, std::string name, std::string sprite, engine::Vec2 pos,
                              engine::Vec2 size);
engine::ui::UiText* AddText(engine::ui::UiObject& parent, std::string name, std::string text, engine::Vec2 pos,
                            engine::Vec2 size, const TextLook& look);
// A push button showing `sprite` 9-sliced, with a centred "title" text.
engine::ui::UiButton* AddButton(engine::ui::UiObject& parent, std::string name, std::string sprite,
                                engine::Vec2 pos, engine::Vec2 size, std::string title, const TextLook& look);

}  // namespace Popvale::screen_ui
