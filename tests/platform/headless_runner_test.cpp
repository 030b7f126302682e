// The headless runner plays the player's part through the real input queue.

#include "platform/engine/headless_runner.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"

namespace engine {
namespace {

// Records the first touch each frame, as a launcher's input step reads it.
class TouchReader : public ComponentOf<TouchReader> {
 public:
  // Frames without a touch add nothing, so the size is the number of frames in which a touch was
  // reported.
  std::vector<Touch> seen;
  void Update() override {
    const Input& input = GetEngine().GetInput();
    if (input.TouchCount() > 0) seen.push_back(input.GetTouch(0));
  }
};

TEST(HeadlessRunner, TouchesAtWorldPointsArriveAtTheirScreenPoints) {
  HeadlessRunner runner;
  World& world = runner.GetEngine().GetWorld();
  GameObject* cameraObject = world.CreateObject("Main Camera");
  cameraObject->SetTag(kMainCameraTag);
  // The camera stands at y = 1 rather than at the origin, so the conversion has to subtract its
  // position: world (0, 1) is the screen centre.
  cameraObject->GetTransform().SetPosition({0, 1, -10});
  Camera* camera = cameraObject->AddComponent<Camera>();
  camera->SetPixelSize(1080, 1920);
  camera->SetOrthographicSize(5.0f);
  TouchReader* reader = world.CreateObject("Reader")->AddComponent<TouchReader>();

  // 1920 pixels show 10 world units, so a world unit is 192 pixels; the camera centre sits at (540, 960).
  ASSERT_TRUE(runner.TouchDownAtWorld({1, 2, 0}));
  // One frame per event keeps the phases apart; a move queued in the same frame as the press would
  // merge into Began.
  runner.StepFrames(1);
  ASSERT_TRUE(runner.TouchMoveAtWorld({0, 1, 0}));
  runner.StepFrames(1);
  ASSERT_TRUE(runner.TouchUpAtWorld({0, 1, 0}));
  // The first frame delivers Ended; the second must add no entry, which the size of 3 below
  // confirms.
  runner.StepFrames(2);

  ASSERT_EQ(reader->seen.size(), 3u);
  EXPECT_EQ(reader->seen[0].phase, TouchPhase::Began);
  // World (1, 2) lies one unit right of and one unit above the centre (0, 1), which gives (732,
  // 1152); screen y grows upwards.
  EXPECT_NEAR(reader->seen[0].position.x, 540.0f + 192.0f, 1e-3f);
  EXPECT_NEAR(reader->seen[0].position.y, 960.0f + 192.0f, 1e-3f);
  EXPECT_EQ(reader->seen[1].phase, TouchPhase::Moved);
  EXPECT_NEAR(reader->seen[1].position.x, 540.0f, 1e-3f);
  EXPECT_EQ(reader->seen[2].phase, TouchPhase::Ended);
  const Vec3 back = camera->ScreenToWorldPoint({reader->seen[1].position.x, reader->seen[1].position.y, 0});
  EXPECT_NEAR(back.x, 0.0f, 1e-4f);
  EXPECT_NEAR(back.y, 1.0f, 1e-4f);
}

TEST(HeadlessRunner, WorldPointsNeedAMainCamera) {
  HeadlessRunner runner;
  LogCapture capture;
  // The tap gives up before it steps any frame, so a caller has to look at the result.
  EXPECT_FALSE(runner.TapAtWorld({0, 0, 0}));
  EXPECT_TRUE(capture.Contains("no main camera"));
  EXPECT_EQ(runner.FramesStepped(), 0);
}

TEST(HeadlessRunner, TapIsAPressThenAReleaseOnTheNextFrame) {
  HeadlessRunner runner;
  TouchReader* reader = runner.GetEngine().GetWorld().CreateObject("Reader")->AddComponent<TouchReader>();
  // Tap steps its two frames itself, and takes screen pixels, so it needs no camera.
  runner.Tap({100, 200});
  ASSERT_EQ(reader->seen.size(), 2u);
  EXPECT_EQ(reader->seen[0].phase, TouchPhase::Began);
  EXPECT_EQ(reader->seen[1].phase, TouchPhase::Ended);
  EXPECT_EQ(reader->seen[1].position, (Vec2{100, 200}));
}

}  // namespace
}  // namespace engine
