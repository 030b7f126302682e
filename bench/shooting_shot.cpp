// A whole shot, headless: from the release of an aim to the phase being back in Aim_2 with the launcher refilled,
// every wait of the game included (the flight, the glide, the explosions, the drops, the refill). The aim itself is
// made outside the timed part. Reports how many seconds of game time run per second of wall time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/core/random.h"
#include "shooting/play_helpers.h"
#include "shooting/player_bubbles.h"
#include "support/level_play.h"

namespace Popvale {
namespace {

void BM_WholeShotReleaseToAim(benchmark::State& state) {
  const int levelNumber = int(state.range(0));
  engine::Random rng(99);
  std::unique_ptr<LevelHarness> harness;
  int attempts = 0;
  double simulated = 0.0;
  double wall = 0.0;
  int64_t frames = 0;
  int64_t stuck = 0;

  for (auto _ : state) {
    state.PauseTiming();
    if (!harness || harness->Scene().playerBubbles->NumBubblesLeft == 0 || support::CountBoardBubbles(*harness) == 0) {
      harness.reset();  // one level scene at a time: the shoot-permission holder belongs to the live one
      harness = std::make_unique<LevelHarness>(support::ShippedLevel(levelNumber, uint64_t(1 + attempts++)));
      if (!harness->StartPlay()) {
        state.SkipWithError("the level did not start");
        break;
      }
    }
    const engine::Vec3 target = harness->AimPointAt(rng.Range(31.0f, 149.0f));
    harness->Aim(target);
    const double simulatedBefore = harness->SimulatedSeconds();
    const long long framesBefore = harness->Runner().FramesStepped();
    state.ResumeTiming();

    const auto start = std::chrono::steady_clock::now();
    play::ReleaseAt(*harness, target);
    const bool settled = play::WaitForShotEnd(*harness, 3000);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    state.PauseTiming();
    simulated += harness->SimulatedSeconds() - simulatedBefore;
    frames += harness->Runner().FramesStepped() - framesBefore;
    if (!settled) {
      ++stuck;
      harness.reset();
    }
    state.ResumeTiming();
  }
  state.counters["sim_s_per_wall_s"] = wall > 0.0 ? simulated / wall : 0.0;
  state.counters["sim_s_per_shot"] = state.iterations() > 0 ? simulated / double(state.iterations()) : 0.0;
  state.counters["frames_per_shot"] = state.iterations() > 0 ? double(frames) / double(state.iterations()) : 0.0;
  state.counters["stuck_shots"] = double(stuck);
}
BENCHMARK(BM_WholeShotReleaseToAim)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Popvale
