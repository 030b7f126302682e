/*
 * Creates images, texts and titled buttons and attaches them to a parent UI object. Each builder
 * configures its object and passes it to Place, which names, positions and adds it; AddButton then
 * uses the other two builders to fill the button. The parent owns the results, and the returned
 * pointers only refer to them.
 */
#include "progression/screen_ui.h"

#include <utility>

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace Popvale::screen_ui {

namespace {

// The buttons' art has round corners this many design pixels deep.
constexpr float kButtonSlice = 46.0f;

// Takes ownership through the unique_ptr and gives it to the parent. The cast back to T relies on
// AddChild returning the same object it was given.
template <class T>
T* Place(engine::ui::UiObject& parent, std::unique_ptr<T> object, std::string name, engine::Vec2 pos,
         engine::Vec2 size) {
  object->SetName(std::move(name));
  object->SetPosition(pos);
  object->SetSize(size);
  return static_cast<T*>(parent.AddChild(std::move(object)));
}

}  // namespace

engine::ui::UiImage* AddImage(engine::ui::UiObject& parent, std::string name, std::string sprite, engine::Vec2 pos,
                              engine::Vec2 size) {
  auto image = std::make_unique<engine::ui::UiImage>();
  image->SetSprite(std::move(sprite));
  return Place(parent, std::move(image), std::move(name), pos, size);
}

engine::ui::UiText* AddText(engine::ui::UiObject& parent, std::string name, std::string text, engine::Vec2 pos,
                            engine::Vec2 size, const TextLook& look) {
  auto label = std::make_unique<engine::ui::UiText>();
  engine::ui::UiTextRun style;
  style.fontSize = look.fontSize;
  style.color = look.color;
  style.outline = look.outline;
  style.outlineWidth = look.outlineWidth;
  style.bold = look.bold;
  style.align = engine::ui::TextHAlign::Center;
  style.valign = engine::ui::TextVAlign::Middle;
  label->SetStyle(style);
  label->SetText(std::move(text));
  // The label takes no touches itself, so as a button's title it does not get in the way of the
  // press.
  label->SetTouchable(false);
  return Place(parent, std::move(label), std::move(name), pos, size);
}

engine::ui::UiButton* AddButton(engine::ui::UiObject& parent, std::string name, std::string sprite,
                                engine::Vec2 pos, engine::Vec2 size, std::string title, const TextLook& look) {
  auto button = std::make_unique<engine::ui::UiButton>();
  // The button is placed first because its parts need it as their parent; moving the unique_ptr
  // does not move the object, so the pointer stays good.
  engine::ui::UiButton* placed = Place(parent, std::move(button), std::move(name), pos, size);
  // Added before the title, so the title comes later in the child order and lies over the
  // background. Both start at the button's own origin and take its full size.
  engine::ui::UiImage* back = AddImage(*placed, "bg", std::move(sprite), {0.0f, 0.0f}, size);
  back->SetSlice({kButtonSlice, kButtonSlice, kButtonSlice, kButtonSlice});
  // Ties the background's size to the button's, so a later resize carries it along.
  back->SetRelations(engine::ui::kRelateSize);
  AddText(*placed, "title", std::move(title), {0.0f, 0.0f}, size, look);
  return placed;
}

}  // namespace Popvale::screen_ui
