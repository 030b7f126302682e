#pragma once
// Small level texts and input helpers for the phase-machine and input tests.

#include <string>
#include <vector>

#include "level/level_harness.h"
#include "level/level_scene.h"
#include "board/bubbles/bubble.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "shooting/play_helpers.h"
#include "shooting/player_bubbles.h"
#include "shooting/shooter.h"

namespace Popvale::loop_test {

// Cell codes (colour code = ColorBubbleType + 1).
inline constexpr int kBlue = 2;
inline constexpr int kRed = 8;
inline constexpr int kYellow = 10;

// Level texts from rows of cell codes, shared with the play-through tests.
using play::LevelText;

// Two full red rows and a red launcher: any red shot that lands joins them and matches.
inline std::string RedRowsLevel() {
  const int R = kRed;
  return LevelText(10, {{R, R, R, R, R, R, R, R, R, R}, {R, R, R, R, R, R, R, R, R}}, 10, "8,8,8,8,8,8,8,8,8,8");
}

// A blue top row, a red row under it and four blue bubbles hanging from the red row's left end. A red shot at
// kIslandAimDegrees lands beside the red row's right end, blows the row up and drops the four blue bubbles.
inline constexpr float kIslandAimDegrees = 70.0f;
inline std::string IslandLevel() {
  const int R = kRed;
  const int B = kBlue;
  return LevelText(10, {{B, B, B, B, B, B, B, B, B, B}, {R, R, R, R, R, R, R, R, R}, {B, B, B, B}}, 10,
                   "8,8,8,8,8,8,8,8,8,8");
}

inline LevelHarnessOptions TextLevel(std::string text, uint64_t seed = 1) {
  LevelHarnessOptions options;
  options.scene.levelText = std::move(text);
  options.seed = seed;
  return options;
}

inline Bubble* CurrentBubble(LevelHarness& harness) {
  engine::GameObject* current = harness.Scene().playerBubbles->CurrentBubble.Get();
  return current ? current->GetComponent<Bubble>() : nullptr;
}

// The aim direction the launcher computes for a finger at a world point (the screen round trip included).
inline engine::Vec2 AimDirectionFor(LevelHarness& harness, engine::Vec3 world) {
  const engine::Camera& camera = *harness.Scene().camera;
  const engine::Vec3 screen = camera.WorldToScreenPoint(world);
  const engine::Vec3 back = camera.ScreenToWorldPoint({screen.x, screen.y, 0.0f});
  const engine::Vec3 unit = (back - harness.LauncherPosition()).Normalized();
  return {unit.x, unit.y};
}

}  // namespace Popvale::loop_test
