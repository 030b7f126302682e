#pragma once
// Runs the engine without a window, one fixed 1/60 s frame at a time, and plays the player's part: touches and
// taps at screen or world points, delivered through the same input queue a desktop backend fills.
//
//   HeadlessRunner runner;                       // seeded, in-memory preferences
//   BuildMyScene(runner.GetEngine());
//   runner.TouchDownAtWorld({0, -3, 0});
//   runner.TouchMoveAtWorld({1, 2, 0});
//   runner.TouchUpAtWorld({1, 2, 0});
//   runner.StepUntil([&] { return phase == Aim; }, 600);
//
// World points are converted through the main camera (Camera::Main); without one they are refused with a log line.
// Once a stop is requested (SIGTERM or SIGINT, platform/core/stop_request.h) no more frames are stepped.

#include <functional>
#include <optional>

#include "platform/core/math.h"
#include "platform/engine/engine.h"

namespace engine {

class HeadlessRunner {
 public:
  explicit HeadlessRunner(EngineOptions options = {});

  Engine& GetEngine() { return engine_; }

  void StepFrames(int frames);
  // Steps until the condition holds (checked before each frame and after the last), at most maxFrames frames.
  // Returns whether it held; FramesStepped tells how many frames ran in all.
  bool StepUntil(const std::function<bool()>& condition, int maxFrames);
  long long FramesStepped() const { return framesStepped_; }
  double SimulatedSeconds() const { return double(framesStepped_) * kHeadlessFrameSeconds; }

  // The first finger (id 0). Each call queues one event; the next frame sees it.
  void TouchDown(Vec2 screen);
  void TouchMove(Vec2 screen);
  void TouchUp(Vec2 screen);
  // Press, one frame, release, one frame.
  void Tap(Vec2 screen);

  // The primary pointer button.
  void PointerDown(Vec2 screen);
  void PointerMove(Vec2 screen);
  void PointerUp(Vec2 screen);
  void Click(Vec2 screen);

  // The same at world points; false (and nothing queued) when there is no main camera.
  bool TouchDownAtWorld(Vec3 world);
  bool TouchMoveAtWorld(Vec3 world);
  bool TouchUpAtWorld(Vec3 world);
  bool TapAtWorld(Vec3 world);
  bool ClickAtWorld(Vec3 world);

  // The screen point of a world point through the main camera.
  std::optional<Vec2> WorldToScreen(Vec3 world);

 private:
  // Runs a screen-point action at the world point's screen point; false when there is no main camera.
  bool AtWorld(Vec3 world, void (HeadlessRunner::*action)(Vec2));

  Engine engine_;
  long long framesStepped_ = 0;
};

}  // namespace engine
