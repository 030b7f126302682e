// The order of one frame, and the engine's clocks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/headless_runner.h"
#include "platform/routine/routine.h"
#include "platform/routine/routine_handle.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_manager.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// Notes each hook with the frame it ran in, and runs one routine that waits a frame, then for the end of the frame.
class FrameProbe : public ComponentOf<FrameProbe> {
 public:
  explicit FrameProbe(Lines* log) : log_(log) {}

  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("Fixed"); }
  void Update() override {
    Note("Update");
    if (GetEngine().GetTime().frameCount == 0) StartRoutine(Waits());
  }
  void LateUpdate() override { Note("Late"); }
  void OnDestroy() override { Note("Destroy"); }

  void Note(const std::string& what) { log_->push_back(std::to_string(GetEngine().GetTime().frameCount) + ":" + what); }

 private:
  Routine Waits() {
    Note("RoutineBegin");
    co_await NextFrame{};
    Note("RoutineNextFrame");
    co_await EndOfFrame{};
    Note("RoutineEndOfFrame");
  }
  Lines* log_;
};

TEST(EngineFrame, RunsItsPhasesInOrder) {
  Lines log;
  Engine engine;
  GameObject* object = engine.GetWorld().CreateObject("Probe");
  FrameProbe* probe = object->AddComponent<FrameProbe>(&log);
  engine.SetDrawHook([&] { probe->Note("Draw"); });
  // A tween made between frames first moves in the next frame; its callback at 0 fires in that frame's tween step.
  engine.Tweens().NewSequence().AppendInterval(0.0f).AppendCallback([&] { probe->Note("TweenCallback"); });

  engine.Step();  // frame 0: 1/60 s owes no fixed step yet (0.0167 < 0.02)
  engine.Step();  // frame 1: 0.0333 s owes one fixed step
  engine.GetWorld().Destroy(object);
  engine.Step();  // frame 2: 0.05 s owes the second fixed step

  EXPECT_EQ(log, (Lines{"0:Start", "0:Update", "0:RoutineBegin", "0:TweenCallback", "0:Late", "0:Draw", "1:Fixed",
                        "1:Update", "1:RoutineNextFrame", "1:Late", "1:Draw", "1:RoutineEndOfFrame", "2:Fixed",
                        "2:Update", "2:Late", "2:Draw", "2:Destroy"}));
}

// Overrides only its late hook; the other has no per-frame hook at all.
class LateCounter : public ComponentOf<LateCounter> {
 public:
  int late = 0;
  void LateUpdate() override { ++late; }
};
class NoHooks : public ComponentOf<NoHooks> {};

// The world leaves out the hooks a component does not override, and a component with none leaves its pass list:
// the others still run once a frame, and disabling and enabling either keeps the list's places right.
TEST(EngineFrame, HooksNotOverriddenAreLeftOutAndTheOthersStillRun) {
  Engine engine;
  World& world = engine.GetWorld();
  NoHooks* idle = world.CreateObject("Idle")->AddComponent<NoHooks>();
  LateCounter* counter = world.CreateObject("Late")->AddComponent<LateCounter>();
  for (int i = 0; i < 3; ++i) engine.Step();
  EXPECT_EQ(counter->late, 3);
  counter->SetEnabled(false);
  engine.Step();
  EXPECT_EQ(counter->late, 3);
  idle->SetEnabled(false);
  idle->SetEnabled(true);
  counter->SetEnabled(true);
  for (int i = 0; i < 2; ++i) engine.Step();
  EXPECT_EQ(counter->late, 5);
  idle->SetEnabled(false);
  engine.Step();
  EXPECT_EQ(counter->late, 6);
}

// Counts fixed steps and remembers the game time each one saw.
class FixedCounter : public ComponentOf<FixedCounter> {
 public:
  int steps = 0;
  double lastStepTime = 0.0;
  int stepsBeforeFirstUpdate = -1;
  void FixedUpdate() override {
    ++steps;
    lastStepTime = GetEngine().GetTime().time;
    EXPECT_TRUE(GetEngine().GetTime().inFixedStep);
  }
  void Update() override {
    if (stepsBeforeFirstUpdate < 0) stepsBeforeFirstUpdate = steps;
  }
};

TEST(EngineFrame, FixedStepsFollowGameTimeExactly) {
  Engine engine;
  FixedCounter* counter = engine.GetWorld().CreateObject("Counter")->AddComponent<FixedCounter>();
  for (int i = 0; i < 60; ++i) engine.Step();
  // One second of 1/60 s frames is exactly fifty 0.02 s steps, without losing one to rounding.
  EXPECT_EQ(counter->steps, 50);
  EXPECT_NEAR(counter->lastStepTime, 1.0, 1e-6);  // the step itself is the float 0.02f
  EXPECT_NEAR(engine.GetTime().time, 1.0, 1e-9);
  EXPECT_EQ(engine.GetTime().frameCount, 60);

  // Half speed: the next second of frames advances game time by half a second, 25 steps.
  engine.SetTimeScale(0.5f);
  for (int i = 0; i < 60; ++i) engine.Step();
  EXPECT_EQ(counter->steps, 75);
  EXPECT_NEAR(engine.GetTime().unscaledTime, 2.0, 1e-9);

  // A stalled frame is capped, so it cannot fire a storm of steps.
  engine.SetTimeScale(1.0f);
  const int before = counter->steps;
  engine.Step(10.0);
  EXPECT_EQ(counter->steps - before, 16);  // 1/3 s at most: 16 whole steps, the rest owed
  EXPECT_FLOAT_EQ(engine.GetTime().unscaledDeltaTime, 1.0f / 3.0f);
}

TEST(EngineFrame, FixedStepRunsBeforeUpdateInTheFrameThatOwesIt) {
  Engine engine;
  engine.SetFixedDeltaTime(1.0f / 120.0f);
  FixedCounter* counter = engine.GetWorld().CreateObject("Counter")->AddComponent<FixedCounter>();
  engine.Step();
  EXPECT_EQ(counter->stepsBeforeFirstUpdate, 2);
}

TEST(EngineFrame, RealTimeFollowsTheManualClockHeadless) {
  HeadlessRunner runner;
  runner.StepFrames(120);
  EXPECT_NEAR(runner.GetEngine().GetTime().realtimeSinceStartup, 2.0, 1e-9);
  EXPECT_NEAR(runner.SimulatedSeconds(), 2.0, 1e-9);
}

TEST(EngineFrame, StepUntilStopsWhenTheConditionHolds) {
  HeadlessRunner runner;
  Engine& engine = runner.GetEngine();
  EXPECT_TRUE(runner.StepUntil([&] { return engine.GetTime().frameCount == 10; }, 100));
  EXPECT_EQ(runner.FramesStepped(), 10);
  EXPECT_FALSE(runner.StepUntil([] { return false; }, 5));
  EXPECT_EQ(runner.FramesStepped(), 15);
}

TEST(EngineFrame, SameSeedReplaysTheSameRandomDraws) {
  EngineOptions options;
  options.seed = 42;
  Engine first(options);
  Engine second(options);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(first.GetRandom().Range(0, 1000), second.GetRandom().Range(0, 1000));
}

}  // namespace
}  // namespace engine
