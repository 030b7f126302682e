// Cost of the characters: one frame of 20 characters (the shipped launcher character, "idle" looping), each
// advancing its animation state, posing its skeleton and writing every slot's sprite, placement and colour.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_library.h"
#include "platform/engine/engine.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_UpdateCharacters(benchmark::State& state) {
  engine::EngineOptions options;
  options.assetsRoot = POPVALE_BENCH_ASSETS;
  engine::Engine engine(options);
  const auto data = engine.Skeletons().Load("UI/Horse/horse_SkeletonData");
  if (!data) {
    state.SkipWithError("the launcher character's skeleton cannot be read");
    return;
  }
  std::vector<engine::SkeletonAnimation*> characters;
  for (int i = 0; i < int(state.range(0)); ++i) {
    auto* character = engine.GetWorld().CreateObject("Horse")->AddComponent<engine::SkeletonAnimation>();
    character->SetSkeleton(data);
    character->PlayLoop("idle");
    character->Advance(float(i) * 0.1f);  // spread over the loop
    characters.push_back(character);
  }
  for (auto _ : state) {
    for (engine::SkeletonAnimation* character : characters) character->Advance(kFrame);
  }
  state.counters["characters"] = double(characters.size());
  state.SetItemsProcessed(state.iterations() * int64_t(characters.size()));
}
BENCHMARK(BM_UpdateCharacters)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
