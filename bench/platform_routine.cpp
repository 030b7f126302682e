// Cost of the step-5 routine pass: routines that each wait one frame in a loop, as blinking, pulsing and
// countdown routines of a busy level do.
//
// The pass is timed from inside real frames: a component whose Update is the frame's last one reads the clock,
// and one whose LateUpdate is the frame's first one reads it again. Between the two run only the routine pass
// and the tween pass (no tweens here), so the window is the pass's cost; the 0-routine run shows the floor.

#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/engine/engine.h"
#include "platform/routine/routine.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Window {
  Clock::time_point opened;
  double seconds = 0.0;
};

class OpensWindow : public engine::ComponentOf<OpensWindow> {
 public:
  explicit OpensWindow(Window* window) : window_(window) {}
  void Update() override { window_->opened = Clock::now(); }

 private:
  Window* window_;
};

class ClosesWindow : public engine::ComponentOf<ClosesWindow> {
 public:
  explicit ClosesWindow(Window* window) : window_(window) {}
  void LateUpdate() override {
    window_->seconds = std::chrono::duration<double>(Clock::now() - window_->opened).count();
  }

 private:
  Window* window_;
};

class Owner : public engine::ComponentOf<Owner> {};

engine::Routine TickEveryFrame(long long* ticks) {
  for (;;) {
    co_await engine::NextFrame{};
    ++*ticks;
  }
}

void BM_RoutinePassEveryRoutineWaitsOneFrame(benchmark::State& state) {
  const int count = int(state.range(0));
  constexpr int kRoutinesPerObject = 10;
  engine::Engine engine;
  engine::World& world = engine.GetWorld();
  Window window;
  // Hooks run in the order components were enabled: this one's LateUpdate is the first of the frame...
  world.CreateObject("Closer")->AddComponent<ClosesWindow>(&window);
  long long ticks = 0;
  for (int i = 0; i < count; i += kRoutinesPerObject) {
    Owner* owner = world.CreateObject("Blinker")->AddComponent<Owner>();
    for (int j = i; j < count && j < i + kRoutinesPerObject; ++j) owner->StartRoutine(TickEveryFrame(&ticks));
  }
  // ...and this one's Update is the last.
  world.CreateObject("Opener")->AddComponent<OpensWindow>(&window);
  engine.Step();  // runs Start everywhere and the first pass
  ticks = 0;

  long long frames = 0;
  for (auto _ : state) {
    engine.Step();
    state.SetIterationTime(window.seconds);
    ++frames;
  }
  if (ticks != frames * count || engine.Routines().RunningCount() != count) {
    state.SkipWithError("routines were not resumed exactly once per frame");
  }
  state.counters["routines"] = count;
}
BENCHMARK(BM_RoutinePassEveryRoutineWaitsOneFrame)->Arg(0)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
