#pragma once
// The recipe families behind MakeGameArt. Each returns the picture for a name of its family, or nothing for any
// other name, so game_art.cpp can ask them in turn.

#include <optional>
#include <string_view>

#include "app/art/raster.h"
#include "board/bubble_types.h"
#include "platform/render/image.h"

namespace app::art {

// The body colour of each colour bubble.
Rgba BubbleColor(Popvale::ColorBubbleType type);

// Colour bubbles, blockers, board and launcher boosters, the energy bubble.
std::optional<engine::Image> DrawBubbleArt(std::string_view name, int size);
// Covers, the leaf, the collectables.
std::optional<engine::Image> DrawCreatureArt(std::string_view name, int size);
// The characters' parts ("Horse_Body", "Horse_Head", ...).
std::optional<engine::Image> DrawCharacterArt(std::string_view name, int size);
// Bursts ("...Fx"), the landing ghost, the match marker, the super-aim dot, the aim line's parts ("AimLine_..."),
// the launcher base, the level-completed banner.
std::optional<engine::Image> DrawEffectArt(std::string_view name, int size);
// The playfield behind the board: "LevelBackdrop" and "LevelWall".
std::optional<engine::Image> DrawPlayfieldArt(std::string_view name, int size);
// The HUD's pictures: the digit sheets ("Number/White/7", "Number/Red/7", "Number/Combo/7"), the band, the
// shots badge and the progress bar ("UI_Hud..."), the super aim's reward icon ("UI_PropSuperAim"), each at its
// own size.
std::optional<engine::Image> DrawHudArt(std::string_view name);
// The UI's pictures ("UI_..."), each at its own size (the size asked for only reaches the game sprites it reuses).
std::optional<engine::Image> DrawUiArt(std::string_view name, int size);

// Draws a colour bubble's symbol (white, with a dark outline when `outlined`) onto a canvas.
void DrawColorSymbol(Canvas& canvas, Popvale::ColorBubbleType type, bool outlined);

// A glossy sphere of `color` filling radius `radius`: shaded body, darker rim, highlight. The highlight is drawn
// by DrawGloss so symbols can sit between the body and the shine.
void DrawSphereBody(Canvas& canvas, Rgba color, float radius = 0.94f, Vec2 centre = {0.0f, 0.0f});
void DrawGloss(Canvas& canvas, float radius = 0.94f, float strength = 1.0f, Vec2 centre = {0.0f, 0.0f});

}  // namespace app::art
