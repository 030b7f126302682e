// The board queries that run after every shot, on a full board of 60 rows x 11 columns (630 bubbles): the match of
// a 30-bubble group, the floating-island search, a ring of radius 5 and the empty cells within 2 steps of the
// bottom row. Each should stay well under 50 microseconds.

#include <benchmark/benchmark.h>

#include <memory>

#include "board/board_view.h"
#include "board/bubbles/color_bubble.h"
#include "board/level.h"
#include "board/level_utils.h"
#include "board/screen_layout_info.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace {

using namespace Popvale;

constexpr int kRows = 60;
constexpr int kColumns = 11;
// Rows 0 and 1 and the first 9 cells of row 2: 11 + 10 + 9 = 30 red bubbles in one group.
constexpr int kGroupSize = 30;

class FullBoard {
 public:
  FullBoard() : level(kRows, kColumns) {
    engine::GameObject* cameraObject = engine.GetWorld().CreateObject("Main Camera");
    cameraObject->SetTag(engine::kMainCameraTag);
    cameraObject->AddComponent<engine::Camera>();
    // Everything outside the red group avoids red, so the group is exactly kGroupSize bubbles.
    constexpr ColorBubbleType kOthers[] = {ColorBubbleType::Blue, ColorBubbleType::Green, ColorBubbleType::Yellow,
                                           ColorBubbleType::Purple};
    int placed = 0;
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < level.WidthOfRow(row); ++column) {
        engine::GameObject* object = engine.GetWorld().CreateObject("Bubble");
        auto* bubble = object->AddComponent<ColorBubble>();
        bubble->Type = placed < kGroupSize ? ColorBubbleType::Red : kOthers[(row * 3 + column) % 4];
        bubble->Row = row;
        bubble->Column = column;
        level.Tiles[size_t(row)][size_t(column)] = bubble;
        ++placed;
      }
    }
  }

  ColorBubble& At(int row, int column) const {
    return *dynamic_cast<ColorBubble*>(level.Tiles[size_t(row)][size_t(column)].Get());
  }

  engine::Engine engine;
  Level level;
  const ScreenLayoutInfo layout = ScreenLayoutInfo::FromTiles(1.0f, 1.0f, kRows, kColumns);
};

FullBoard& Board() {
  static const std::unique_ptr<FullBoard> board = std::make_unique<FullBoard>();
  return *board;
}

void BM_GetMatchesOf30Group(benchmark::State& state) {
  FullBoard& board = Board();
  ColorBubble& start = board.At(1, 5);
  size_t found = 0;
  for (auto _ : state) {
    auto matches = LevelUtils::GetMatches(board.level, start);
    found = matches.size();
    benchmark::DoNotOptimize(matches.data());
  }
  state.counters["bubbles"] = double(found);
}
BENCHMARK(BM_GetMatchesOf30Group)->Unit(benchmark::kMicrosecond);

void BM_FindFloatingIslandsFullBoard(benchmark::State& state) {
  FullBoard& board = Board();
  size_t islands = 0;
  for (auto _ : state) {
    auto found = LevelUtils::FindFloatingIslands(board.level);
    islands = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["islands"] = double(islands);
}
BENCHMARK(BM_FindFloatingIslandsFullBoard)->Unit(benchmark::kMicrosecond);

void BM_GetRingRadius5(benchmark::State& state) {
  FullBoard& board = Board();
  ColorBubble& centre = board.At(30, 5);
  size_t found = 0;
  for (auto _ : state) {
    auto ring = LevelUtils::GetRing(board.level, centre, 5);
    found = ring.size();
    benchmark::DoNotOptimize(ring.data());
  }
  state.counters["bubbles"] = double(found);
}
BENCHMARK(BM_GetRingRadius5)->Unit(benchmark::kMicrosecond);

void BM_GetEmptyNeighboursInRadius2(benchmark::State& state) {
  FullBoard& board = Board();
  // Below the bottom row is where a shot lands on a full board; positions go through the main camera.
  const BoardView view{&board.engine};
  size_t found = 0;
  for (auto _ : state) {
    auto cells = LevelUtils::GetEmptyNeighboursInRadius(board.level, board.layout, view, kRows - 1, 5, 2);
    found = cells.size();
    benchmark::DoNotOptimize(cells.data());
  }
  state.counters["cells"] = double(found);
}
BENCHMARK(BM_GetEmptyNeighboursInRadius2)->Unit(benchmark::kMicrosecond);

}  // namespace
