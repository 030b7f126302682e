// Cost of whole headless frames: the engine's fixed overhead, and a busy scene of tweened objects.

#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_manager.h"

namespace {

// The engine is built before the timed loop, so only Step() is measured.
void BM_EmptySceneFrame(benchmark::State& state) {
  engine::Engine engine;
  for (auto _ : state) engine.Step();
}
BENCHMARK(BM_EmptySceneFrame);

void BM_FrameWithTweenedObjects(benchmark::State& state) {
  engine::Engine engine;
  const int count = int(state.range(0));
  for (int i = 0; i < count; ++i) {
    engine::GameObject* object = engine.GetWorld().CreateObject("Bubble");
    // Integer division makes rows of 11: object 25 sits at x 3, y 2.
    object->GetTransform().SetPosition({float(i % 11), float(i / 11), 0});
    // Endless back-and-forth loops keep each tween running however many iterations are timed.
    engine.Tweens().Move(object, {float(i % 11), float(i / 11) + 1.0f, 0}, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
  }
  // One untimed frame keeps any first-step work out of the measurement.
  engine.Step();
  for (auto _ : state) engine.Step();
  state.counters["objects"] = count;
}
BENCHMARK(BM_FrameWithTweenedObjects)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
