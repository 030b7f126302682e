// The pure landing query, and one full prediction from a fresh aim (nothing kept from the previous one: ghosts and
// markers are hidden first, so the whole preview is drawn again) on a full board of 60 rows by 11 columns, per aim
// angle. A one-colour board adds the largest marker set (every bubble of the board is one group). The literal
// row-by-row scan kept in the tests runs beside it for comparison.

#include <benchmark/benchmark.h>

#include <vector>

#include "shooting/predict_helpers.h"
#include "shooting/predict_reference.h"

namespace Popvale {
namespace {

using namespace predict_test;

std::vector<std::vector<int>> FullBoard(bool oneColour) {
  std::vector<std::vector<int>> board = RandomBoard(7, 60, 11, 1.0f);
  if (oneColour) {
    for (auto& row : board) {
      for (int& cell : row) cell = kRed;
    }
  }
  return board;
}

void Predict(benchmark::State& state, bool oneColour, bool literal) {
  const float degrees = float(state.range(0)) / 10.0f;
  PlayedLevel level(LevelText(11, FullBoard(oneColour), "8"));
  if (!level.started || !level.Current()) {
    state.SkipWithError("the level did not start");
    return;
  }
  // Lowered as a scroll would, so straight shots are short enough to draw the ghost and the markers.
  level.ScrollDown(PlayedLevel::kPreviewScroll);
  PredictFuture& predict = level.Predict();
  Bubble& current = *level.Current();
  const engine::Vec2 dir = Direction(degrees) * 4.0f;
  const engine::Vec2 from = level.Launcher();
  for (auto _ : state) {
    if (literal) {
      benchmark::DoNotOptimize(reference::PredictLanding(predict, dir, from, current));
    } else {
      predict.hidePreviewBubble();
      predict.clearMatchesBubbles();
      predict.PredictFutureMatches(dir, from, &current, false);
    }
  }
  state.counters["waypoints"] = double(predict._waypoint.size());
  state.counters["ghosts"] = double(predict.previewBubbles.size());
  state.counters["markers"] = double(predict.matchesBubbles.size());
  state.counters["landed"] = predict.lastPredictionLanded ? 1.0 : 0.0;
}

// The pure landing query alone: the snapshot and the flight, no target, ghost, marker or line.
void BM_QueryLandingFullBoard(benchmark::State& state) {
  const float degrees = float(state.range(0)) / 10.0f;
  PlayedLevel level(LevelText(11, FullBoard(false), "8"));
  if (!level.started || !level.Current()) {
    state.SkipWithError("the level did not start");
    return;
  }
  level.ScrollDown(PlayedLevel::kPreviewScroll);
  PredictFuture& predict = level.Predict();
  const Bubble& current = *level.Current();
  const engine::Vec2 dir = Direction(degrees) * 4.0f;
  const engine::Vec2 from = level.Launcher();
  LandingResult result;
  for (auto _ : state) {
    benchmark::DoNotOptimize(predict.QueryLanding(dir, from, current, result));
  }
  state.counters["waypoints"] = double(result.waypoints.size());
  state.counters["landed"] = result.landed ? 1.0 : 0.0;
}

void BM_PredictFullBoard(benchmark::State& state) { Predict(state, false, false); }
void BM_PredictFullBoardOneColour(benchmark::State& state) { Predict(state, true, false); }
void BM_LiteralScanFullBoard(benchmark::State& state) { Predict(state, false, true); }

// Angles in tenths of a degree, across the aim band (30 to 150 degrees, exclusive).
void Angles(benchmark::internal::Benchmark* bench) {
  for (int tenths : {301, 320, 350, 450, 600, 800, 900, 1000, 1200, 1450, 1480, 1499}) bench->Arg(tenths);
}

BENCHMARK(BM_QueryLandingFullBoard)->Apply(Angles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PredictFullBoard)->Apply(Angles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PredictFullBoardOneColour)->Arg(900)->Arg(301)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LiteralScanFullBoard)->Arg(301)->Arg(900)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Popvale
