#pragma once
// A showcase of every picture the game draws: each bubble kind, cover, the leaf, the collectables, the boosters,
// the launcher bubbles, the aim dot, the landing ghost, the match marker and every burst, side by side in a grid
// on a dark background, for the docs picture. Built in code like the level scene; nothing moves.
//
// The grid fills the active scene's world around the origin, one one-unit sprite per cell, in the order of
// GallerySpriteNames (rows from the top, left to right). A cover sits over a colour bubble, as it does in play.
// The scene's own camera ("Main Camera", tagged MainCamera, 1080 x 1920 pixels) is sized to frame the grid.

#include <string>
#include <vector>

namespace engine {
class Camera;
class Engine;
}  // namespace engine

namespace Popvale {

struct GalleryScene {
  engine::Camera* camera = nullptr;
};

// Every sprite name the game has a picture for, in gallery order.
std::vector<std::string> GallerySpriteNames();

GalleryScene BuildGalleryScene(engine::Engine& engine);

}  // namespace Popvale
