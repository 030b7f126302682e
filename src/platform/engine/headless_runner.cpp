/*
 * Drives an engine by hand, stepping frames of fixed length and queuing touch and pointer events
 * between them. Queued input is seen only when a later frame reads it, so a lone press, move or
 * release needs a step after it, while taps and clicks step by themselves. The world-space
 * variants convert their point through the main camera and then run the screen-space methods.
 */
#include "platform/engine/headless_runner.h"

#include "platform/core/log.h"
#include "platform/core/stop_request.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"

namespace engine {

HeadlessRunner::HeadlessRunner(EngineOptions options) : engine_(std::move(options)) {}

void HeadlessRunner::StepFrames(int frames) {
  for (int i = 0; i < frames && !StopRequested(); ++i) {
    engine_.Step(kHeadlessFrameSeconds);
    ++framesStepped_;
  }
}

// Tests the condition before each frame and once more after the last, so maxFrames of 0 still
// tests it once. A stop request ends the loop early, and the result is still the condition's own.
bool HeadlessRunner::StepUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int i = 0; i < maxFrames && !StopRequested(); ++i) {
    if (condition()) return true;
    StepFrames(1);
  }
  return condition();
}

void HeadlessRunner::TouchDown(Vec2 screen) { engine_.GetInput().PushTouch(0, TouchPhase::Began, screen); }
void HeadlessRunner::TouchMove(Vec2 screen) { engine_.GetInput().PushTouch(0, TouchPhase::Moved, screen); }
void HeadlessRunner::TouchUp(Vec2 screen) { engine_.GetInput().PushTouch(0, TouchPhase::Ended, screen); }

void HeadlessRunner::Tap(Vec2 screen) {
  TouchDown(screen);
  // The press gets a frame of its own before the release is queued, so a tap takes two frames.
  StepFrames(1);
  TouchUp(screen);
  StepFrames(1);
}

void HeadlessRunner::PointerDown(Vec2 screen) { engine_.GetInput().PushPointerDown(screen); }
void HeadlessRunner::PointerMove(Vec2 screen) { engine_.GetInput().PushPointerMove(screen); }
void HeadlessRunner::PointerUp(Vec2 screen) { engine_.GetInput().PushPointerUp(screen); }

void HeadlessRunner::Click(Vec2 screen) {
  PointerDown(screen);
  StepFrames(1);
  PointerUp(screen);
  StepFrames(1);
}

std::optional<Vec2> HeadlessRunner::WorldToScreen(Vec3 world) {
  Camera* camera = Camera::Main(engine_.GetWorld());
  if (!camera) {
    Log::Error("HeadlessRunner: no main camera to turn a world point into a screen point");
    return std::nullopt;
  }
  return camera->WorldToScreenPoint(world).XY();
}

// The point is converted once, so a tap's press and release share one screen position even if the
// camera moves between them. Without a main camera nothing is queued and no frame runs.
bool HeadlessRunner::AtWorld(Vec3 world, void (HeadlessRunner::*action)(Vec2)) {
  const auto screen = WorldToScreen(world);
  if (screen) (this->*action)(*screen);
  return screen.has_value();
}

bool HeadlessRunner::TouchDownAtWorld(Vec3 world) { return AtWorld(world, &HeadlessRunner::TouchDown); }
bool HeadlessRunner::TouchMoveAtWorld(Vec3 world) { return AtWorld(world, &HeadlessRunner::TouchMove); }
bool HeadlessRunner::TouchUpAtWorld(Vec3 world) { return AtWorld(world, &HeadlessRunner::TouchUp); }
bool HeadlessRunner::TapAtWorld(Vec3 world) { return AtWorld(world, &HeadlessRunner::Tap); }
bool HeadlessRunner::ClickAtWorld(Vec3 world) { return AtWorld(world, &HeadlessRunner::Click); }

}  // namespace engine
