#pragma once
// The engine's clocks as the game reads them during a frame.

namespace engine {

struct Time {
  // Seconds the current frame advances game time: the frame's real length (capped) times timeScale.
  float deltaTime = 0.0f;
  // The same without timeScale.
  float unscaledDeltaTime = 0.0f;
  // The fixed physics step.
  float fixedDeltaTime = 0.02f;
  // A frame never advances game time by more than this (a stall does not fire a storm of fixed steps).
  float maximumDeltaTime = 1.0f / 3.0f;
  float timeScale = 1.0f;
  // Game time and unscaled time at the start of the current frame (or fixed step while inside one).
  double time = 0.0;
  double unscaledTime = 0.0;
  // Real seconds since the engine started, read from its clock.
  double realtimeSinceStartup = 0.0;
  // Frames completed before the current one.
  long long frameCount = 0;
  bool inFixedStep = false;
};

// The frame length headless runs use, so every run replays exactly.
inline constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

}  // namespace engine
