// Where the prediction lands a shot: the landing cell and touched bubble for fixed boards and aims, the ties, the
// fixed step, the top landing on empty cells only, and the fast search against the literal one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shooting/predict_helpers.h"
#include "shooting/predict_reference.h"

namespace Popvale {
namespace {

using namespace predict_test;

constexpr int R = kRed;
constexpr int G = kGreen;
constexpr int B = kBlue;
constexpr int Y = kYellow;
constexpr int _ = kEmpty;

// Height above a bubble's centre's row at which a shot coming from below first reaches it when it passes 0.2 to
// its right: sqrt((1.25 r)^2 - 0.2^2) with r = 0.5.
constexpr float kReachBelow = 0.59f;
constexpr float kOffCentre = 0.2f;

// The aim from the launcher that, after `bounces` wall bounces (first on the right wall when firstRight, the walls
// alternating), passes through `target`.
float AimThrough(PlayedLevel& level, engine::Vec2 target, int bounces, bool firstRight) {
  PredictFuture& predict = level.Predict();
  const float left = predict.LeftEdgeX() + predict.bubbleRadius;
  const float right = predict.RightEdgeX() - predict.bubbleRadius;
  float unfolded = target.x;
  bool nextRight = firstRight;
  // Mirror the target over each wall in turn, last bounce first.
  std::vector<float> walls;
  for (int i = 0; i < bounces; ++i, nextRight = !nextRight) walls.push_back(nextRight ? right : left);
  for (auto wall = walls.rbegin(); wall != walls.rend(); ++wall) unfolded = 2.0f * *wall - unfolded;
  const engine::Vec2 launcher = level.Launcher();
  return std::atan2(target.y - launcher.y, unfolded - launcher.x) * engine::kRad2Deg;
}

engine::Vec2 CellCentre(PlayedLevel& level, int row, int column) {
  return level.Scene().gameLogic->GetEmptyTile(row, column).Position;
}

struct Cell {
  int row = 0;
  int column = 0;
};

struct LandingCase {
  std::string name;
  std::vector<std::vector<int>> board;
  // The aim: straight up, or through a point next to a bubble after some bounces.
  bool straightUp = false;
  Cell aimAt;              // the bubble passed kOffCentre to its right, kReachBelow below its centre
  bool aimAtCell = false;  // aim through the centre of aimAt instead (an empty cell)
  int bounces = 0;
  bool firstRight = true;
  Cell landing;
  std::optional<Cell> touched;
  bool topBound = false;
  int linePoints = 2;
  // The board's lowest row hangs 0.74 above the middle of the screen and the launcher near the bottom, so only
  // a straight shot at the lowest row stays within the 6.0 path that shows a ghost; every other case here shows
  // the line alone (a path over 6.0, a second bounce or a top landing).
  bool ghost = true;
};

// A case aimed at `aimAt` (0.2 right of and 0.59 below that bubble, or the centre of that free cell).
LandingCase Aimed(std::string name, std::vector<std::vector<int>> board, Cell aimAt, bool aimAtCell, int bounces,
                  bool firstRight, Cell landing, std::optional<Cell> touched, bool ghost) {
  LandingCase c;
  c.name = std::move(name);
  c.board = std::move(board);
  c.aimAt = aimAt;
  c.aimAtCell = aimAtCell;
  c.bounces = bounces;
  c.firstRight = firstRight;
  c.landing = landing;
  c.touched = touched;
  c.topBound = !touched;
  c.linePoints = bounces == 0 ? 2 : 3;
  c.ghost = ghost;
  return c;
}

std::vector<LandingCase> LandingCases() {
  const std::vector<int> fullEven(10, R);
  const std::vector<int> fullOdd(9, R);
  std::vector<LandingCase> cases;
  // Straight up under a lone bubble of row 2 at x = +0.435: it is touched; the cell below it nearest the line.
  LandingCase up = Aimed("StraightUp", {fullEven, {_, _, _, _, R}, {_, _, _, _, _, R}}, {}, false, 0, true, {3, 4},
                         Cell{2, 5}, true);
  up.straightUp = true;
  cases.push_back(up);
  cases.push_back(Aimed("RightWallOnce", {fullEven}, {0, 2}, false, 1, true, {1, 2}, Cell{0, 2}, false));
  cases.push_back(Aimed("LeftWallOnce", {fullEven}, {0, 7}, false, 1, false, {1, 7}, Cell{0, 7}, false));
  // Two bounces: the line shows its first three points only and there is no ghost.
  cases.push_back(Aimed("DoubleBounce", {fullEven}, {0, 4}, false, 2, true, {1, 4}, Cell{0, 4}, false));
  // Through the gap of row 0 up to its height: the nearest empty row-0 cell, no touched bubble, no ghost.
  cases.push_back(
      Aimed("TopRowLanding", {{R, R, _, _, _, _, _, _, R, R}}, {0, 5}, true, 0, true, {0, 5}, std::nullopt, false));
  // Through the one-cell gap of row 1 (its neighbours are 0.87 away, out of reach): the row-0 bubble above
  // the gap that is nearest is touched and the gap itself is the only free cell next to it.
  cases.push_back(
      Aimed("IntoGap", {fullEven, {R, R, R, R, _, R, R, R, R}}, {1, 4}, true, 0, true, {1, 4}, Cell{0, 5}, false));
  return cases;
}

class PredictLandingTable : public ::testing::TestWithParam<LandingCase> {};

TEST_P(PredictLandingTable, LandsOnTheCellTheRulesDefine) {
  const LandingCase& c = GetParam();
  PlayedLevel level(LevelText(10, c.board, "8"));
  ASSERT_TRUE(level.started);
  ASSERT_NE(level.Current(), nullptr);
  if (c.ghost) level.ScrollDown(PlayedLevel::kPreviewScroll);

  float degrees = 90.0f;
  if (!c.straightUp) {
    engine::Vec2 target = CellCentre(level, c.aimAt.row, c.aimAt.column);
    if (!c.aimAtCell) target += engine::Vec2{kOffCentre, -kReachBelow};
    degrees = AimThrough(level, target, c.bounces, c.firstRight);
  }
  level.Aim(degrees);

  PredictFuture& predict = level.Predict();
  Bubble& shot = *level.Current();
  ASSERT_TRUE(predict.lastPredictionLanded) << "aim " << degrees;
  EXPECT_TRUE(shot.hasTarget);
  EXPECT_EQ(shot.targetInfo.Row, c.landing.row) << "aim " << degrees;
  EXPECT_EQ(shot.targetInfo.Column, c.landing.column) << "aim " << degrees;
  if (c.touched) {
    EXPECT_EQ(shot.touchedBubble, level.At(c.touched->row, c.touched->column));
  } else {
    EXPECT_EQ(shot.touchedBubble, nullptr);
  }
  EXPECT_EQ(predict.isTopBound, c.topBound);

  ASSERT_NE(predict.context->aimLine, nullptr);
  EXPECT_TRUE(predict.context->aimLine->Shown());
  EXPECT_EQ(int(predict.context->aimLine->Points().size()), c.linePoints);
  EXPECT_EQ(predict._waypoint.size(), size_t(c.bounces + 2)) << "start, one point per bounce, landing";
  ASSERT_EQ(predict.previewBubbles.size(), c.ghost ? 1u : 0u);
  if (c.ghost) {
    const engine::Vec3 ghost = predict.previewBubbles.front()->GetTransform().Position();
    EXPECT_FLOAT_EQ(ghost.x, shot.targetInfo.Position.x);
    EXPECT_FLOAT_EQ(ghost.y, shot.targetInfo.Position.y);
  } else {
    EXPECT_TRUE(predict.matchesBubbles.empty());
    float length = 0.0f;
    for (size_t i = 1; i < predict._waypoint.size(); ++i) {
      length += engine::Distance(predict._waypoint[i - 1], predict._waypoint[i]);
    }
    EXPECT_TRUE(length > 6.0f || c.bounces >= 2 || c.topBound) << "path " << length;
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, PredictLandingTable, ::testing::ValuesIn(LandingCases()),
                         [](const auto& info) { return info.param.name; });

// Two bubbles moved to the same distance from a straight-up line: the lower row wins, and in one row the left.
// The aim is exactly (0, 1) and the offsets exact binary fractions, so the distances are equal to the last bit.
TEST(PredictLanding, TiesGoToTheLowerRowThenTheLeft) {
  const std::vector<int> row2 = {R, R, _, R, R, R, R, R, R, R};  // (1, 2) keeps a free cell below it
  PlayedLevel level(LevelText(10, {std::vector<int>(10, R), std::vector<int>(9, R), row2}, "8"));
  ASSERT_TRUE(level.started);
  const engine::Vec2 launcher = level.Launcher();
  const float y = CellCentre(level, 2, 0).y;
  auto place = [&](int row, int column, float dx) {
    level.At(row, column)->GetTransform().SetPosition({launcher.x + dx, y, 0.0f});
  };
  // Every bubble of rows 1 and 2 goes far off the line, at the height of row 2.
  for (int row = 1; row <= 2; ++row) {
    for (int column = 0; column < level.Board().WidthOfRow(row); ++column) {
      if (level.At(row, column)) place(row, column, 50.0f);
    }
  }
  place(2, 6, 0.375f);
  place(1, 2, -0.375f);  // the same distance, one row higher
  place(2, 3, -0.375f);  // the same distance, the same row, left of (2, 6)
  const engine::Vec2 up = {0.0f, 4.0f};
  level.Predict().PredictFutureMatches(up, launcher, level.Current(), false);
  EXPECT_EQ(level.Current()->touchedBubble, level.At(2, 3)) << "the left one in a row";

  level.Release();
  place(2, 3, 50.0f);
  level.Predict().PredictFutureMatches(up, launcher, level.Current(), false);
  EXPECT_EQ(level.Current()->touchedBubble, level.At(2, 6)) << "the lower row beats the higher one";
}

// The step is fixed: a slow frame or a frame of no length before the aim changes nothing. A step measured by
// the frame (14 x frame x 0.5) jumps past the front bubble on some slow frames and never moves on a zero frame.
TEST(PredictLanding, StepLengthDoesNotFollowTheFrameTime) {
  std::vector<std::vector<int>> board(12);
  board[0] = std::vector<int>(10, R);
  for (int row = 1; row < 12; ++row) board[size_t(row)] = std::vector<int>((row & 1) ? 9 : 10, _);
  // A thin chain down to row 11, its lowest bubble straight above the launcher.
  for (int row = 1; row < 12; ++row) board[size_t(row)][(row & 1) ? 4 : 5] = R;
  PlayedLevel level(LevelText(10, board, "8"));
  ASSERT_TRUE(level.started);
  Bubble* front = level.At(11, 4);
  ASSERT_NE(front, nullptr);

  level.Aim(90.0f);
  const LevelTileInfo normal = level.Current()->targetInfo;
  EXPECT_EQ(level.Current()->touchedBubble, front);

  const engine::Vec2 up = Direction(90.0f) * 4.0f;
  int writtenMisses = 0;
  for (double frame : {0.1, 0.15, 0.2, 0.25, 0.3, 1.0 / 3.0, 0.0}) {
    level.harness->GetEngine().Step(frame);
    level.Release();
    level.Current()->ClearTarget();
    level.Aim(90.0f);
    EXPECT_TRUE(level.Predict().lastPredictionLanded) << "frame " << frame;
    EXPECT_EQ(level.Current()->touchedBubble, front) << "frame " << frame;
    EXPECT_EQ(level.Current()->targetInfo.Row, normal.Row) << "frame " << frame;
    EXPECT_EQ(level.Current()->targetInfo.Column, normal.Column) << "frame " << frame;

    reference::Options written;
    written.stepSeconds = float(frame);
    const reference::Landing old =
        reference::PredictLanding(level.Predict(), up, level.Launcher(), *level.Current(), written);
    if (frame == 0.0) {
      EXPECT_EQ(old.outcome, reference::Outcome::OutOfSteps) << "a zero frame never moves";
    } else if (old.touched != front) {
      ++writtenMisses;
    }
  }
  EXPECT_GT(writtenMisses, 0) << "a step measured by a slow frame should jump the front bubble at least once";
}

// A top landing takes only an empty row-0 cell. Here the bubble of (0, 5) has been carried far up (as a bubble
// still moving would be), so the shot reaches row 0's height right under its cell without touching it: the
// written rule would aim at that occupied cell.
TEST(PredictLanding, TopLandingTakesOnlyEmptyCells) {
  PlayedLevel level(LevelText(10, {{_, _, _, _, _, R, _, _, _, _}}, "8"));
  ASSERT_TRUE(level.started);
  Bubble* held = level.At(0, 5);
  ASSERT_NE(held, nullptr);
  const engine::Vec2 cell5 = CellCentre(level, 0, 5);
  held->GetTransform().SetPosition({cell5.x, cell5.y + 20.0f, 0.0f});

  // Through x = cell 5 + 0.1: cell 6 (0.77 away) is nearer than cell 4 (0.97 away).
  const float degrees = AimThrough(level, {cell5.x + 0.1f, cell5.y}, 0, true);
  level.Aim(degrees);
  ASSERT_TRUE(level.Predict().lastPredictionLanded);
  EXPECT_TRUE(level.Predict().isTopBound);
  EXPECT_EQ(level.Current()->targetInfo.Row, 0);
  EXPECT_EQ(level.Current()->targetInfo.Column, 6);
  EXPECT_EQ(level.Board().GetTile(0, level.Current()->targetInfo.Column), nullptr);

  reference::Options written;
  written.topLandingOnAnyCell = true;
  const reference::Landing old = reference::PredictLanding(level.Predict(), Direction(degrees) * 4.0f, level.Launcher(),
                                                           *level.Current(), written);
  EXPECT_EQ(old.target.Column, 5) << "the written rule picks the occupied cell";
}

TEST(PredictLanding, FullTopRowGivesNoTopLanding) {
  PlayedLevel level(LevelText(4, {std::vector<int>(4, R)}, "8"));
  ASSERT_TRUE(level.started);
  // Carry the whole row far to the side: nothing in reach, every row-0 cell occupied, so the shot rises past
  // row 0 and finds nothing (the written rule would land it on an occupied cell).
  for (int column = 0; column < 4; ++column) {
    Bubble* bubble = level.At(0, column);
    bubble->GetTransform().SetPosition(bubble->GetTransform().Position() + engine::Vec3{30.0f, 0.0f, 0.0f});
  }
  level.Aim(90.0f);
  EXPECT_FALSE(level.Predict().lastPredictionLanded);
  EXPECT_FALSE(level.Current()->hasTarget);
}

// The board version names what the query searched: a read that finds the board as it was keeps it, every kind of
// change gives a new one, and a missile, which searches no board, gives 0.
TEST(PredictLanding, BoardVersionChangesWithTheBoardOnly) {
  PlayedLevel level(LevelText(8, RandomBoard(3, 5, 8, 0.8f), "8,2,4,10"));
  ASSERT_TRUE(level.started);
  PredictFuture& predict = level.Predict();
  LandingResult result;
  const auto query = [&] {
    predict.QueryLanding(Direction(80.0f), level.Launcher(), *level.Current(), result);
    return predict.LandingBoardVersion();
  };
  const uint64_t first = query();
  EXPECT_NE(first, 0u);
  Bubble* bubble = level.At(4, 3) ? level.At(4, 3) : level.At(0, 0);
  ASSERT_NE(bubble, nullptr);
  // Set where it already is: the transforms changed, so the board is read again, and found the same.
  bubble->GetTransform().SetPosition(bubble->GetTransform().Position());
  EXPECT_EQ(query(), first);

  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"a bubble nudged",
       [&] {
         bubble->GetTransform().SetPosition(bubble->GetTransform().Position() + engine::Vec3{0.01f, 0.0f, 0.0f});
       }},
      {"a cell emptied",
       [&] { level.Board().Tiles[size_t(bubble->Row)][size_t(bubble->Column)] = engine::Ref<Bubble>(); }},
      {"the board scrolled", [&] { level.ScrollDown(0.5f); }},
  };
  uint64_t last = first;
  for (const Change& change : changes) {
    change.apply();
    const uint64_t now = query();
    EXPECT_NE(now, last) << change.name;
    EXPECT_NE(now, 0u) << change.name;
    last = now;
  }

  predict.QueryLanding(Direction(80.0f), level.Launcher(), *MakeBooster(level, PurchasableBoosterBubbleType::Missile),
                       result);
  EXPECT_EQ(predict.LandingBoardVersion(), 0u);
}

// One change of the board between two reads: 0 leaves it alone, 1 empties a random occupied cell, 2 moves a bubble
// a little within its cell (only its transform changes), 3 moves a bubble into a random empty cell of its row.
void ChangeBoard(PlayedLevel& level, int change, engine::Random& random) {
  if (change == 0) return;
  auto& tiles = level.Board().Tiles;
  const size_t row = size_t(random.Range(0, int(tiles.size())));
  std::vector<size_t> occupied;
  std::vector<size_t> empty;
  for (size_t column = 0; column < tiles[row].size(); ++column) {
    (tiles[row][column] ? occupied : empty).push_back(column);
  }
  if (occupied.empty()) return;
  const size_t from = occupied[size_t(random.Range(0, int(occupied.size())))];
  Bubble* bubble = tiles[row][from].Get();
  if (change == 1) {
    tiles[row][from] = engine::Ref<Bubble>();
  } else if (change == 2) {
    bubble->GetTransform().SetPosition(bubble->GetTransform().Position() + engine::Vec3{0.05f, -0.05f, 0.0f});
  } else if (!empty.empty()) {
    const size_t to = empty[size_t(random.Range(0, int(empty.size())))];
    const engine::Vec2 at = level.Predict().context->gameLogic->GetEmptyTile(int(row), int(to)).Position;
    bubble->Column = int32_t(to);
    bubble->GetTransform().SetPosition({at.x, at.y, bubble->GetTransform().Position().z});
    tiles[row][to] = tiles[row][from];
    tiles[row][from] = engine::Ref<Bubble>();
  }
}

// The snapshot search, in the preview and in the pure landing query (fresh, and reused for a fan of aims), finds
// exactly what the literal scan finds, on random boards and aims across the band, with the board changed between
// reads.
TEST(PredictLanding, FastSearchMatchesTheLiteralScan) {
  engine::Random angles(99);
  LandingResult query;
  int landed = 0;
  int compared = 0;
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    const int rows = 3 + int(seed % 9) * 2;
    const int columns = 6 + int(seed % 6);
    const float density = 0.3f + 0.05f * float(seed % 10);
    PlayedLevel level(LevelText(columns, RandomBoard(seed, rows, columns, density), "8,2,4,10"), seed);
    ASSERT_TRUE(level.started) << "seed " << seed;
    if (seed % 3 == 0) {
      // Out of order: row 1 hangs below row 2 (as bubbles still moving could), so the rows' heights no longer
      // fall with the row index and the search takes its full-scan path.
      for (const auto& cell : level.Board().Tiles[1]) {
        if (Bubble* bubble = cell.Get()) {
          bubble->GetTransform().SetPosition(bubble->GetTransform().Position() - engine::Vec3{0.0f, 1.6f, 0.0f});
        }
      }
    }
    for (int shot = 0; shot < 40; ++shot) {
      const float degrees = angles.Range(30.5f, 149.5f);
      const engine::Vec2 dir = Direction(degrees) * angles.Range(0.5f, 6.0f);
      Bubble& current = *level.Current();
      current.ClearTarget();
      // The board changes between reads, as play changes it: a fresh query must read it again, not search the
      // snapshot the previous query or prediction kept.
      ChangeBoard(level, shot % 4, angles);
      const reference::Landing expected = reference::PredictLanding(level.Predict(), dir, level.Launcher(), current);
      // The pure query gives the same answer and leaves the shot, the ghosts, the markers and the line as they were.
      const size_t ghostsBefore = level.Predict().previewBubbles.size();
      const size_t markersBefore = level.Predict().matchesBubbles.size();
      const bool lineBefore = level.Predict().context->aimLine->Shown();
      const bool queried = level.Predict().QueryLanding(dir, level.Launcher(), current, query);
      ASSERT_EQ(queried, expected.outcome == reference::Outcome::Landed) << "seed " << seed << " aim " << degrees;
      ASSERT_EQ(query.waypoints, queried ? expected.waypoints : std::vector<engine::Vec3>{expected.waypoints.front()})
          << "seed " << seed << " aim " << degrees;
      if (queried) {
        ASSERT_EQ(query.cell.Row, expected.target.Row) << "seed " << seed << " aim " << degrees;
        ASSERT_EQ(query.cell.Column, expected.target.Column) << "seed " << seed << " aim " << degrees;
        ASSERT_EQ(query.cell.Position, expected.target.Position) << "seed " << seed << " aim " << degrees;
        ASSERT_EQ(query.touched, expected.touched) << "seed " << seed << " aim " << degrees;
        ASSERT_EQ(query.topBound, expected.topBound) << "seed " << seed << " aim " << degrees;
      }
      // A fan around the aim on the board just read, as the bot searches it: the reused snapshot and its reach
      // grid give what the literal scan gives for each aim.
      for (const float offset : {0.5f, -3.0f, 11.0f}) {
        const engine::Vec2 fanDir = Direction(std::clamp(degrees + offset, 30.5f, 149.5f));
        const reference::Landing fanExpected =
            reference::PredictLanding(level.Predict(), fanDir, level.Launcher(), current);
        const bool fanLanded =
            level.Predict().QueryLanding(fanDir, level.Launcher(), current, query, PredictFuture::BoardRead::Reuse);
        ASSERT_EQ(fanLanded, fanExpected.outcome == reference::Outcome::Landed) << "seed " << seed << " fan " << offset;
        if (!fanLanded) continue;
        ASSERT_EQ(query.waypoints, fanExpected.waypoints) << "seed " << seed << " fan " << offset;
        ASSERT_EQ(query.cell.Row, fanExpected.target.Row) << "seed " << seed << " fan " << offset;
        ASSERT_EQ(query.cell.Column, fanExpected.target.Column) << "seed " << seed << " fan " << offset;
        ASSERT_EQ(query.touched, fanExpected.touched) << "seed " << seed << " fan " << offset;
      }
      ASSERT_FALSE(current.hasTarget);
      ASSERT_EQ(level.Predict().previewBubbles.size(), ghostsBefore);
      ASSERT_EQ(level.Predict().matchesBubbles.size(), markersBefore);
      ASSERT_EQ(level.Predict().context->aimLine->Shown(), lineBefore);
      level.Predict().hidePreviewBubble();
      level.Predict().PredictFutureMatches(dir, level.Launcher(), &current, false);
      ++compared;
      const bool didLand = expected.outcome == reference::Outcome::Landed;
      ASSERT_EQ(level.Predict().lastPredictionLanded, didLand) << "seed " << seed << " aim " << degrees;
      if (!didLand) continue;
      ++landed;
      ASSERT_EQ(current.targetInfo.Row, expected.target.Row) << "seed " << seed << " aim " << degrees;
      ASSERT_EQ(current.targetInfo.Column, expected.target.Column) << "seed " << seed << " aim " << degrees;
      ASSERT_EQ(current.touchedBubble, expected.touched) << "seed " << seed << " aim " << degrees;
      ASSERT_EQ(level.Predict().isTopBound, expected.topBound);
      ASSERT_EQ(level.Predict()._waypoint, expected.waypoints) << "seed " << seed << " aim " << degrees;
    }
  }
  EXPECT_EQ(compared, 24 * 40);
  EXPECT_GT(landed, compared / 2) << "most random aims should land";
}

}  // namespace
}  // namespace Popvale
