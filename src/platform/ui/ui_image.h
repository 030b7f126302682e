#pragma once
// An image: a sprite of the game's art stretched over the box, 9-sliced when it has insets, tinted by `color`.

#include <string>

#include "platform/ui/ui_object.h"

namespace engine::ui {

class UiImage : public UiObject {
 public:
  UiImage() : UiObject(UiKind::Image) {}

  void SetSprite(std::string sprite) override { picture_.sprite = std::move(sprite); }
  std::string SpriteName() const override { return picture_.sprite; }
  void SetColor(Color color) override { picture_.color = color; }
  Color GetColor() const override { return picture_.color; }
  const SpriteBorder& Slice() const { return picture_.slice; }
  void SetSlice(SpriteBorder slice) { picture_.slice = slice; }

  void CollectSelf(UiDrawList& list, const UiDrawState& state) const override;

 private:
  UiPicture picture_;
};

// Appends a picture item for a box of `size` (shared by images, loaders and the pictures of sprite items).
void AppendPicture(UiDrawList& list, const UiDrawState& state, const UiPicture& picture, Vec2 size);
// A colour dimmed by the state's brightness and faded by its alpha.
Color ShadeColor(Color color, const UiDrawState& state);

}  // namespace engine::ui
