#pragma once
// The game's own pictures, drawn by code at start-up: every sprite the level scene and the gallery show, found by
// the sprite's name ("ColorBubble_Red", "Cover_Ice", "PreviewBubble", "ColorBubble_RedFx", "AimDot", ...).
//
// MakeGameArt returns the SpriteArt a drawing backend asks for pixels. Each picture is drawn the first time its
// name is asked for and kept in a cache shared by every copy of that SpriteArt; an unknown name gives nothing
// (and is remembered as such). Game pictures are kGameArtPixels square, meant to be stretched over a one-unit
// sprite; the UI pictures ("UI_...") are square too, each at the size the UI packages show it (ui_art.cpp).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/bubble_types.h"
#include "platform/render/image.h"

namespace app {

inline constexpr int kGameArtPixels = 128;

engine::SpriteArt MakeGameArt();

// The characters' part pictures ("Horse_Body", "Horse_Head", ...), the sprites their skeleton files name.
const std::vector<std::string>& CharacterSpriteNames();

// Draws the picture for a sprite name now, without the cache; nothing for a name with no recipe.
std::optional<engine::Image> DrawGameArt(std::string_view spriteName);

// The symbol a colour bubble carries (so the colours can be told apart without colour vision), as white with
// the symbol's coverage in alpha, `size` pixels square, at the place and size it has on the bubble.
engine::Image ColorSymbolMask(Popvale::ColorBubbleType type, int size = kGameArtPixels);

}  // namespace app
