#pragma once
// `popvale shot --scene loading|terms|levels`: the game's own start on a fresh engine, for a picture.
//   loading  the loading screen as its scene is built, before its first frame (no frame is stepped)
//   terms    a first run after --frames N frames: the terms popup over the loading screen
//   levels   a later run (the terms accepted) after --frames N frames (at least two: the list is built at the
//            end of the first): the level list
// --lang SUFFIX stores that language first, as the settings would, so the progress store installs its strings.

#include <string>

namespace engine {
class Engine;
}

namespace app {

struct AppOptions;

// False with the reason in `error`.
bool BuildScreenShot(engine::Engine& engine, const AppOptions& options, std::string& error);

}  // namespace app
