/*
 * Derives a sprite's world size and pivot-relative rectangle from its pixel data, and keeps
 * sprites in a map by name. Register validates a sprite before moving it into shared const
 * storage, and Find hands out that same object. Replacing or removing an entry therefore drops
 * only the library's own reference.
 */
#include "platform/render/sprite.h"

#include "platform/core/log.h"

namespace engine {

Vec2 Sprite::Size() const {
  // A Sprite can be built without passing IsValid, so zero, negative or NaN pixels per unit give a
  // zero size here instead of a division.
  if (!(pixelsPerUnit > 0.0f)) return {};
  return {float(pixelWidth) / pixelsPerUnit, float(pixelHeight) / pixelsPerUnit};
}

Rect Sprite::Bounds() const {
  const Vec2 size = Size();
  // A 200x100 sprite at 100 pixels per unit with pivot (0.5, 0) starts at (-1, 0) and measures 2
  // by 1.
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

bool Sprite::IsValid() const { return !name.empty() && pixelWidth > 0 && pixelHeight > 0 && pixelsPerUnit > 0.0f; }

SpritePtr SpriteLibrary::Register(Sprite sprite) {
  if (!sprite.IsValid()) {
    Log::Error("SpriteLibrary: sprite \"" + sprite.name + "\" refused: it needs a name, a size above 0x0 (has " +
               std::to_string(sprite.pixelWidth) + "x" + std::to_string(sprite.pixelHeight) +
               ") and pixels per unit above 0");
    return nullptr;
  }
  auto shared = std::make_shared<const Sprite>(std::move(sprite));
  // The key is read from shared because sprite has already been moved from.
  sprites_[shared->name] = shared;
  return shared;
}

SpritePtr SpriteLibrary::Find(std::string_view name) const {
  const auto found = sprites_.find(name);
  return found == sprites_.end() ? nullptr : found->second;
}

bool SpriteLibrary::Remove(std::string_view name) {
  const auto found = sprites_.find(name);
  if (found == sprites_.end()) return false;
  sprites_.erase(found);
  return true;
}

std::vector<std::string> SpriteLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(sprites_.size());
  for (const auto& [name, sprite] : sprites_) names.push_back(name);
  return names;
}

}  // namespace engine
