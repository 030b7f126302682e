#pragma once
// `popvale shot`: runs a scene headless and saves one frame as a PNG picture, with no display at all.
//
// The program picks SDL's offscreen video driver itself (a dummy or offscreen driver already chosen is kept) and
// draws with the software renderer into a picture of --size (default 1080 x 1920), the design letterboxed into
// it over the background colour. The scene runs --frames fixed 1/60 s frames (default 1) before the picture is
// taken; a level starts play first (the launcher filled), so the picture shows the level as a player finds it.
//
//   --scene level    the level (--level, default 1) with its overlay (score, shots left, level number)
//   --scene gallery  every kind of sprite the game draws, side by side
//   --scene map      not built yet: one line, exit code 2
//
// Exit codes: 0 saved; 1 the scene, the fonts, the renderer or the file failed (one line saying which); 2 map.

#include "app/command_line.h"

namespace app {

int RunShot(const AppOptions& options);

}  // namespace app
