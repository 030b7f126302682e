// The playfield behind the board: the backdrop and the side walls the shots bank off.

#include <string>

#include "app/art/art_recipes.h"

namespace app::art {

namespace {

Polygon Rectangle(float minX, float minY, float maxX, float maxY) {
  return Polygon{{{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}}};
}

// A deep evening sky, lighter toward the launcher, with a faint glow band low down. It is stretched over the
// whole view, so it holds nothing round.
engine::Image BackdropImage(int size) {
  Canvas canvas(size);
  canvas.Fill(Rectangle(-1.0f, -1.0f, 1.0f, 1.0f), Paint::Linear({0.0f, 1.0f}, {0.0f, -1.0f},
                                 {{0.0f, Hex(0x141a4a)}, {0.55f, Hex(0x23306e)}, {1.0f, Hex(0x3a4a96)}}));
  canvas.Fill(Rectangle(-1.0f, -1.0f, 1.0f, -0.45f),
              Paint::Linear({0.0f, -0.45f}, {0.0f, -1.0f}, {{0.0f, Hex(0x7fa0ff, 0.0f)}, {1.0f, Hex(0x9fb8ff, 0.22f)}}));
  return canvas.ToImage();
}

// A wall: a lit rail along its inner edge over a darker stone band (drawn for the left wall; the right one is the
// same picture turned round).
engine::Image WallImage(int size) {
  Canvas canvas(size);
  canvas.Fill(Rectangle(-1.0f, -1.0f, 0.35f, 1.0f),
              Paint::Linear({-1.0f, 0.0f}, {0.35f, 0.0f}, {{0.0f, Hex(0x0b0f2e)}, {1.0f, Hex(0x2b3a82)}}));
  canvas.Fill(Rectangle(0.35f, -1.0f, 0.75f, 1.0f),
              Paint::Linear({0.35f, 0.0f}, {0.75f, 0.0f}, {{0.0f, Hex(0xbfd4ff)}, {1.0f, Hex(0x6f8fe8)}}));
  canvas.Fill(Rectangle(0.75f, -1.0f, 1.0f, 1.0f),
              Paint::Linear({0.75f, 0.0f}, {1.0f, 0.0f}, {{0.0f, Hex(0x9fb8ff, 0.5f)}, {1.0f, Hex(0x9fb8ff, 0.0f)}}));
  return canvas.ToImage();
}

}  // namespace

std::optional<engine::Image> DrawPlayfieldArt(std::string_view name, int size) {
  if (name == "LevelBackdrop") return BackdropImage(size);
  if (name == "LevelWall") return WallImage(size);
  return std::nullopt;
}

}  // namespace app::art
