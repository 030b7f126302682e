/*
 * Copies a sparse set of values to and from a UI object, one optional field at a time. Capturing
 * with a set as the mask before that set is applied records what ApplyTo is about to overwrite, so
 * applying the captured set later puts those values back.
 */
#include "platform/ui/ui_properties.h"

#include "platform/ui/ui_object.h"

namespace engine::ui {

void UiPropertySet::ApplyTo(UiObject& o) const {
  if (visible) o.SetVisible(*visible);
  if (pos) o.SetPosition(*pos);
  if (size) o.SetSize(*size);
  if (scale) o.SetScale(*scale);
  if (rotation) o.SetRotation(*rotation);
  if (alpha) o.SetAlpha(*alpha);
  if (color) o.SetColor(*color);
  if (text) o.SetText(*text);
  if (sprite) o.SetSprite(*sprite);
  if (url) o.SetUrl(*url);
  if (greyed) o.SetGreyed(*greyed);
  if (touchable) o.SetTouchable(*touchable);
}

// Only the presence of a field in w counts; its value is not read. A field absent there stays
// absent in the result.
UiPropertySet UiPropertySet::Capture(const UiObject& o, const UiPropertySet& w) {
  UiPropertySet s;
  if (w.visible) s.visible = o.Visible();
  if (w.pos) s.pos = o.Position();
  if (w.size) s.size = o.Size();
  if (w.scale) s.scale = o.Scale();
  if (w.rotation) s.rotation = o.Rotation();
  if (w.alpha) s.alpha = o.Alpha();
  if (w.color) s.color = o.GetColor();
  if (w.text) s.text = o.Text();
  if (w.sprite) s.sprite = o.SpriteName();
  if (w.url) s.url = o.Url();
  if (w.greyed) s.greyed = o.Greyed();
  if (w.touchable) s.touchable = o.Touchable();
  return s;
}

}  // namespace engine::ui
