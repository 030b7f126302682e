/*
 * Turns a sprite name into a picture by trying each recipe family in turn until one answers. The
 * function handed to a backend goes through a mutex-guarded cache, which calls DrawGameArt on a
 * miss and stores the result, even an empty one. Direct calls to DrawGameArt and ColorSymbolMask
 * draw afresh.
 */
#include "app/art/game_art.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "app/art/art_recipes.h"
#include "platform/render/sprite.h"

namespace app {

namespace {

// Pictures by sprite name, drawn on first request; nothing is remembered for names without a recipe too, so a
// backend asking again every frame costs a lookup.
class ArtCache {
 public:
  std::optional<engine::Image> Get(const std::string& name) {
    // Held while drawing too, so threads racing for a new name draw it once, though requests for
    // other names wait meanwhile.
    const std::lock_guard lock(mutex_);
    auto found = pictures_.find(name);
    if (found == pictures_.end()) found = pictures_.emplace(name, DrawGameArt(name)).first;
    return found->second;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::optional<engine::Image>, std::less<>> pictures_;
};

}  // namespace

engine::SpriteArt MakeGameArt() {
  auto cache = std::make_shared<ArtCache>();
  // Capturing the shared_ptr by value keeps the cache alive until the last copy of the function is
  // gone.
  return [cache](const engine::Sprite& sprite) { return cache->Get(sprite.name); };
}

std::optional<engine::Image> DrawGameArt(std::string_view spriteName) {
  if (auto picture = art::DrawBubbleArt(spriteName, kGameArtPixels)) return picture;
  if (auto picture = art::DrawCreatureArt(spriteName, kGameArtPixels)) return picture;
  if (auto picture = art::DrawCharacterArt(spriteName, kGameArtPixels)) return picture;
  if (auto picture = art::DrawEffectArt(spriteName, kGameArtPixels)) return picture;
  if (auto picture = art::DrawPlayfieldArt(spriteName, kGameArtPixels)) return picture;
  // Takes no size, as HUD pictures fix their own: "UI_HudBand" is 192 pixels square. Names it
  // doesn't know fall through to DrawUiArt.
  if (auto picture = art::DrawHudArt(spriteName)) return picture;
  return art::DrawUiArt(spriteName, kGameArtPixels);
}

engine::Image ColorSymbolMask(Popvale::ColorBubbleType type, int size) {
  art::Canvas canvas(size);
  // Passing false leaves out the dark outline, which would otherwise widen the mask.
  art::DrawColorSymbol(canvas, type, false);
  return canvas.ToImage();
}

}  // namespace app
