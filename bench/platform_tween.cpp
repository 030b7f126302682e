// Cost of advancing tweens: the busy-board case of thousands of looping moves, and bump sequences (a relative
// move out and back) on many objects at once.

#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_manager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One TweenManager::Advance with `count` objects each running an endless back-and-forth move.
void BM_AdvanceYoyoMoves(benchmark::State& state) {
  engine::Engine engine;
  engine::TweenManager& tweens = engine.Tweens();
  tweens.SetCapacity(1000, 500);
  const int count = int(state.range(0));
  for (int i = 0; i < count; ++i) {
    engine::GameObject* object = engine.GetWorld().CreateObject("Bubble");
    object->GetTransform().SetPosition({float(i % 11), float(i / 11), 0});
    tweens.Move(object, {float(i % 11), float(i / 11) + 0.5f, 0}, 0.5f + float(i % 7) * 0.05f)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  engine.Step();  // every tween started: start values read, blend records made
  for (auto _ : state) tweens.Advance(kFrame, kFrame);
  state.counters["tweens"] = count;
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AdvanceYoyoMoves)->Arg(2000)->Unit(benchmark::kMicrosecond);

// One Advance with `count` objects each running an endless sequence: move by d, then back by -d.
void BM_AdvanceBumpSequences(benchmark::State& state) {
  engine::Engine engine;
  engine::TweenManager& tweens = engine.Tweens();
  tweens.SetCapacity(1000, 500);
  const int count = int(state.range(0));
  for (int i = 0; i < count; ++i) {
    engine::GameObject* object = engine.GetWorld().CreateObject("Bubble");
    object->GetTransform().SetPosition({float(i % 11), float(i / 11), 0});
    const engine::Vec3 d{0.1f, 0.05f, 0};
    tweens.NewSequence()
        .Append(tweens.MoveBy(object, d, 0.15f).SetEase(engine::Ease::Linear))
        .Append(tweens.MoveBy(object, -d, 0.2f).SetEase(engine::Ease::Linear))
        .SetLoops(-1);
  }
  engine.Step();
  for (auto _ : state) tweens.Advance(kFrame, kFrame);
  state.counters["sequences"] = count;
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AdvanceBumpSequences)->Arg(500)->Unit(benchmark::kMicrosecond);

// Frames in which tweens are made and finish all the time: 100 short moves made per frame.
void BM_MakeAndFinishMoves(benchmark::State& state) {
  engine::Engine engine;
  engine::TweenManager& tweens = engine.Tweens();
  std::vector<engine::GameObject*> objects;
  for (int i = 0; i < 100; ++i) objects.push_back(engine.GetWorld().CreateObject("Bubble"));
  float x = 0.0f;
  for (auto _ : state) {
    x += 1.0f;
    for (engine::GameObject* object : objects) tweens.Move(object, {x, 0, 0}, 3.0f * kFrame);
    tweens.Advance(kFrame, kFrame);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_MakeAndFinishMoves)->Unit(benchmark::kMicrosecond);

}  // namespace
