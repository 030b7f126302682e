/*
 * Turns pictures into draw items, taking transform and clip from the inherited draw state and
 * shading the tint with it.
 */
#include "platform/ui/ui_image.h"

namespace engine::ui {

Color ShadeColor(Color c, const UiDrawState& state) {
  // Brightness leaves alpha alone: alpha 0.5 under a state alpha of 0.5 gives 0.25.
  return {c.r * state.brightness, c.g * state.brightness, c.b * state.brightness, c.a * state.alpha};
}

void AppendPicture(UiDrawList& list, const UiDrawState& state, const UiPicture& picture, Vec2 size) {
  // Without a sprite name there is nothing to draw.
  if (picture.sprite.empty()) return;
  UiDrawItem& item = list.emplace_back();
  item.kind = UiDrawItem::Kind::Picture;
  item.transform = state.transform;
  item.size = size;
  item.clip = state.clip;
  item.picture = picture;
  item.picture.color = ShadeColor(picture.color, state);
}

void UiImage::CollectSelf(UiDrawList& list, const UiDrawState& state) const {
  AppendPicture(list, state, picture_, Size());
}

}  // namespace engine::ui
