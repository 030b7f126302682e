#pragma once
// What the play-through tests share: the landing an aim would give (asked of the real prediction), an aim chosen
// from the board by what it would land on, and a shot played through the input with a record of what it did.

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "board/bubbles/bubble.h"
#include "board/bubbles/color_bubble.h"
#include "board/bubbles/falling.h"
#include "board/level.h"
#include "board/level_utils.h"
#include "board/tile_info.h"
#include "game/game_loop_state.h"
#include "level/level_harness.h"
#include "level/level_scene.h"
#include "platform/scene/game_object.h"
#include "rules/game_logic.h"
#include "shooting/player_bubbles.h"
#include "shooting/predict_future.h"
#include "support/level_play.h"

namespace Popvale::play {

inline engine::Vec2 AimDirection(float degrees) {
  const float radians = degrees * engine::kDeg2Rad;
  return {std::cos(radians), std::sin(radians)};
}

// The landing the real prediction gives the current bubble for this aim, asked directly (not through the input);
// nothing when it finds none. It leaves the prediction's ghosts, markers and line hidden again.
inline std::optional<LevelTileInfo> PredictLanding(LevelHarness& harness, float degrees) {
  Bubble* bubble = support::CurrentBubble(harness);
  PredictFuture* predict = harness.Scene().predictFuture;
  if (!bubble || !predict) return std::nullopt;
  const engine::Vec3 launcher = harness.LauncherPosition();
  predict->PredictFutureMatches(AimDirection(degrees), {launcher.x, launcher.y}, bubble, true);
  std::optional<LevelTileInfo> landing;
  if (predict->lastPredictionLanded) landing = predict->targetInfo;
  predict->HideAimLine();
  predict->hidePreviewBubble();
  predict->clearMatchesBubbles();
  return landing;
}

struct AimChoice {
  float degrees = 90.0f;
  LevelTileInfo cell;
};

// Scans the aim band and picks the middle of the widest run of neighbouring angles that all land in one cell
// accepted by `wanted`, so the float rounding of a real drag cannot move the landing. Nothing when no run of at
// least `minRun` scan steps exists.
inline std::optional<AimChoice> FindAim(LevelHarness& harness, const std::function<bool(const LevelTileInfo&)>& wanted,
                                        float step = 0.25f, int minRun = 3) {
  std::optional<AimChoice> best;
  int bestRun = 0;
  int run = 0;
  float runStart = 0.0f;
  std::optional<LevelTileInfo> runCell;
  auto closeRun = [&](float end) {
    if (runCell && run >= minRun && run > bestRun) {
      bestRun = run;
      best = AimChoice{(runStart + end) * 0.5f, *runCell};
    }
    run = 0;
    runCell.reset();
  };
  float last = 0.0f;
  for (float degrees = 32.0f; degrees <= 148.0f; degrees += step) {
    const std::optional<LevelTileInfo> landing = PredictLanding(harness, degrees);
    const bool ok = landing && wanted(*landing);
    if (ok && runCell && runCell->Row == landing->Row && runCell->Column == landing->Column) {
      ++run;
    } else {
      closeRun(last);
      if (ok) {
        runCell = landing;
        runStart = degrees;
        run = 1;
      }
    }
    last = degrees;
  }
  closeRun(last);
  return best;
}

// The colour of the current launcher bubble (nothing for a bubble of another kind).
inline std::optional<ColorBubbleType> CurrentColour(LevelHarness& harness) {
  Bubble* bubble = support::CurrentBubble(harness);
  const auto* colour = bubble ? dynamic_cast<const ColorBubble*>(bubble) : nullptr;
  if (!colour) return std::nullopt;
  return colour->Type;
}

// The members a shot of `colour` would join at `cell` (the shot itself not included).
inline std::vector<Bubble*> GroupAt(LevelHarness& harness, const LevelTileInfo& cell, ColorBubbleType colour) {
  return harness.Scene().gameLogic->GetMatches(cell.Row, cell.Column, colour);
}

// Lets go of an aim made with LevelHarness::Aim (the same finger lifts at the target) and runs the frame that
// reads the release.
inline void ReleaseAt(LevelHarness& harness, engine::Vec3 target) {
  harness.Runner().TouchUpAtWorld(target);
  harness.StepFrames(1);
}

// The shot has been resolved and the launcher is as ready as it will get: Aim_2, nothing flying, the rules and
// the launcher idle, and a current bubble unless no shot is left.
inline bool Settled(LevelHarness& harness) {
  LevelScene& scene = harness.Scene();
  const PlayerBubbles& launcher = *scene.playerBubbles;
  const GameLogic& rules = *scene.gameLogic;
  // An attempt the rules have decided (won or lost) waits in Wait.
  const bool decided = (rules.GameWon || rules.GameLost) && harness.Phase() == GameLoopState::Wait;
  return (harness.Phase() == GameLoopState::Aim_2 || decided) && !launcher.IsShotInFlight() &&
         !launcher.isSpawningNextBubbles() && !launcher.isSwappingBubbles && rules.isMatchEnd &&
         !rules.IsRemovingMatches && !rules.IsRemovingFloating &&
         (launcher.CurrentBubble || launcher.NumBubblesLeft == 0);
}

// Frames after a landing during which the rules still work on timers with no busy flag showing it (the
// resolution starts 0.05 s after the landing, the scroll request comes 0.35 s after it).
inline constexpr int kLandingFollowUpFrames = 24;

// Steps until the launched shot has been resolved: StepUntilAim while shots are left; after the last shot (no
// current bubble will come) the landing's timers are waited out and then the rules must be idle. False when
// maxFrames frames were not enough.
inline bool WaitForShotEnd(LevelHarness& harness, int maxFrames) {
  const PlayerBubbles& launcher = *harness.Scene().playerBubbles;
  const long long start = harness.Runner().FramesStepped();
  auto left = [&] { return maxFrames - int(harness.Runner().FramesStepped() - start); };
  if (!harness.StepUntil([&] { return !launcher.IsShotInFlight(); }, maxFrames)) return false;
  const GameLogic& rules = *harness.Scene().gameLogic;
  if (launcher.NumBubblesLeft > 0 && !rules.GameWon) return harness.StepUntilAim(left());
  harness.StepFrames(kLandingFollowUpFrames);
  return harness.StepUntil([&] { return Settled(harness); }, left());
}

// The order a group is blown up in: ring by ring around `centre` (each ring in its own order), then any member
// the 20 rings missed, in list order.
inline std::vector<Bubble*> ExpectedRingOrder(const Level& level, Bubble& centre, std::vector<Bubble*> members) {
  std::vector<Bubble*> order;
  for (int radius = 0; radius < 20 && !members.empty(); ++radius) {
    for (Bubble* bubble : LevelUtils::GetRing(level, centre, radius)) {
      auto found = std::find(members.begin(), members.end(), bubble);
      if (found == members.end()) continue;
      members.erase(found);
      order.push_back(bubble);
    }
  }
  order.insert(order.end(), members.begin(), members.end());
  return order;
}

// One shot played through the input, and what it did to the board.
struct ShotRecord {
  Bubble* shot = nullptr;
  // The landing cell the aim stored in the launched bubble.
  LevelTileInfo stored;
  bool handedOver = false;  // the flight ended within the frame budget
  bool landedInStoredCell = false;
  // The shot's colour group at the landing (the shot included), and the order the rules should blow it up in.
  std::vector<Bubble*> group;
  std::vector<Bubble*> expectedOrder;
  // Group members in the order they left their cells, with the frame each left in.
  std::vector<Bubble*> removed;
  std::vector<long long> removedFrames;
  long long landingFrame = 0;
  // Other board bubbles that left the board, and how many of them were falling when they left.
  std::vector<Bubble*> dropped;
  int droppedFalling = 0;
  bool settled = false;
  int framesToSettle = 0;
};

// Aims at `degrees` through the input, releases, and steps until the shot has been resolved (at most maxFrames
// frames), watching the board every frame.
inline ShotRecord PlayShot(LevelHarness& harness, float degrees, int maxFrames = 900) {
  ShotRecord record;
  Level& level = support::Board(harness);
  struct Seen {
    Bubble* bubble;
    int row;
    int column;
  };
  std::vector<Seen> before;
  for (int row = 0; row < level.Rows; ++row) {
    for (int column = 0; column < level.WidthOfRow(row); ++column) {
      if (Bubble* bubble = level.GetTile(row, column)) before.push_back({bubble, row, column});
    }
  }
  const long long start = harness.Runner().FramesStepped();
  PlayerBubbles& launcher = *harness.Scene().playerBubbles;
  Bubble* current = support::CurrentBubble(harness);
  harness.Shoot(harness.AimPointAt(degrees));
  // A launch makes the current bubble the last shot and leaves its slot.
  if (!current || launcher.LastShotBubble.Get() != current || support::CurrentBubble(harness) == current) return record;
  record.shot = current;
  record.stored = record.shot->targetInfo;

  record.handedOver = harness.StepUntil([&] { return !record.shot->shooting; }, maxFrames);
  if (!record.handedOver) return record;
  record.landingFrame = harness.Runner().FramesStepped();
  record.landedInStoredCell = level.GetTile(record.stored.Row, record.stored.Column) == record.shot &&
                              record.shot->Row == record.stored.Row && record.shot->Column == record.stored.Column;
  std::vector<Seen> members;
  if (auto* colour = dynamic_cast<ColorBubble*>(record.shot); colour && record.landedInStoredCell) {
    std::vector<Bubble*> group = LevelUtils::GetMatches(level, *colour);
    if (group.size() >= 3) {
      record.group = group;
      record.expectedOrder = ExpectedRingOrder(level, *record.shot, group);
      for (Bubble* member : group) members.push_back({member, member->Row, member->Column});
    }
  }
  std::vector<bool> memberGone(members.size(), false);
  std::vector<bool> otherGone(before.size(), false);
  auto watch = [&] {
    const long long frame = harness.Runner().FramesStepped();
    for (size_t i = 0; i < members.size(); ++i) {
      if (memberGone[i] || level.GetTile(members[i].row, members[i].column) == members[i].bubble) continue;
      memberGone[i] = true;
      record.removed.push_back(members[i].bubble);
      record.removedFrames.push_back(frame);
    }
    for (size_t i = 0; i < before.size(); ++i) {
      if (otherGone[i] || level.GetTile(before[i].row, before[i].column) == before[i].bubble) continue;
      otherGone[i] = true;
      if (std::find(record.group.begin(), record.group.end(), before[i].bubble) != record.group.end()) continue;
      record.dropped.push_back(before[i].bubble);
      const Falling* falling = before[i].bubble->GetGameObject()->GetComponent<Falling>();
      if (falling && falling->falling) ++record.droppedFalling;
    }
    return harness.Runner().FramesStepped() - record.landingFrame >= kLandingFollowUpFrames && Settled(harness);
  };
  record.settled = harness.StepUntil(watch, maxFrames);
  record.framesToSettle = int(harness.Runner().FramesStepped() - start);
  return record;
}

}  // namespace Popvale::play
