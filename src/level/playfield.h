#pragma once
// What the board plays on: a backdrop over the whole view, a wall along each side of the view (the edges the shots
// bank off), and the launcher's base under the waiting bubble. The backdrop and the walls ride with the camera; the
// base stands at the launcher. All of it is drawn behind the bubbles, and laid out again whenever the level sizes
// the view (with the launcher).

#include "platform/core/math.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace Popvale {

struct LevelContext;

struct Playfield {
  // The pictures of the pieces (the backdrop also fills the window around the design).
  static constexpr const char* kBackdropSprite = "LevelBackdrop";
  static constexpr const char* kWallSprite = "LevelWall";
  static constexpr const char* kBaseSprite = "Launcher";
  // Sorting orders: the backdrop furthest back, the walls and the base in front of it, every bubble in front.
  static constexpr int kBackdropOrder = -100;
  static constexpr int kWallOrder = -50;
  static constexpr int kBaseOrder = -5;
  // How much of a wall shows inside the view, and the base's size and place under the waiting bubble.
  static constexpr float kWallWidth = 0.5f;
  static constexpr float kBaseSize = 1.7f;
  static constexpr engine::Vec2 kBaseOffset = {0.0f, -0.2f};

  engine::Transform* backdrop = nullptr;
  engine::Transform* leftWall = nullptr;
  engine::Transform* rightWall = nullptr;
  engine::Transform* launcherBase = nullptr;
};

Playfield MakePlayfield(engine::World& world);
// Fits the pieces to the view of the scene's camera and puts the base under the primary pivot.
void LayOutPlayfield(const Playfield& playfield, const LevelContext& scene);

}  // namespace Popvale
