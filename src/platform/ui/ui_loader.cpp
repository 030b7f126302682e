/*
 * Turns an address into something on screen: SetUrl drops the old content and hands the loader to
 * the package registry, and ShowPicture or ShowComponent takes the result. Both clear first, so
 * showing one kind removes the other. Fit places either kind, but a picture is fitted again at
 * each collect while a component is fitted once, when it is shown.
 */
#include "platform/ui/ui_loader.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_packages.h"
#include "platform/ui/ui_transform.h"

namespace engine::ui {

void UiLoader::SetUrl(std::string url) {
  // The same address is resolved again when nothing is shown, for instance after SetAddress stored
  // it without filling the loader.
  if (url == url_ && (Content() || !picture_.sprite.empty())) return;
  url_ = std::move(url);
  Clear();
  if (url_.empty()) return;
  if (!packages_) {
    Log::Error("UI loader \"" + Name() + "\": no package registry to resolve \"" + url_ + "\"");
    return;
  }
  packages_->FillLoader(*this);
}

void UiLoader::ShowPicture(const std::string& sprite, Vec2 naturalSize) {
  Clear();
  picture_.sprite = sprite;
  naturalSize_ = naturalSize;
}

void UiLoader::ShowComponent(std::unique_ptr<UiObject> content) {
  Clear();
  if (!content) return;
  UiObject* child = AddChild(std::move(content));
  Vec2 offset, size;
  const Vec2 natural = child->Size();
  Fit(natural, offset, size);
  child->SetPosition(offset);
  child->SetPivot({0.0f, 0.0f});
  // The component is scaled, not resized. A 200x100 one in a 100x100 box under Scale gets size
  // 100x50, offset (0, 25) and scale 0.5; the corner pivot keeps its top-left at the offset.
  child->SetScale({natural.x > 0 ? size.x / natural.x : 1.0f, natural.y > 0 ? size.y / natural.y : 1.0f});
}

void UiLoader::Clear() {
  picture_.sprite.clear();
  while (ChildCount() > 0) RemoveChild(ChildAt(0));
}

void UiLoader::Fit(Vec2 natural, Vec2& offset, Vec2& size) const {
  const Vec2 box = Size();
  offset = {0.0f, 0.0f};
  size = natural;
  // A zero side has no aspect ratio and would divide by zero below, so such content takes the
  // whole box unless `fill` is None.
  if (fill == UiFill::Stretch || natural.x <= 0.0f || natural.y <= 0.0f) {
    if (fill != UiFill::None) size = box;
    return;
  }
  if (fill == UiFill::None) return;
  const float s = std::min(box.x / natural.x, box.y / natural.y);
  size = natural * s;
  offset = (box - size) * 0.5f;
}

void UiLoader::CollectSelf(UiDrawList& list, const UiDrawState& state) const {
  if (picture_.sprite.empty()) return;
  Vec2 offset, size;
  Fit(naturalSize_, offset, size);
  UiDrawState inner = state;
  inner.transform = Compose(state.transform, Affine2D{1, 0, 0, 1, offset.x, offset.y});
  AppendPicture(list, inner, picture_, size);
}

}  // namespace engine::ui
