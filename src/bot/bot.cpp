// The bot's choice (the fan, the landing score, the seeded tie-break, the swap) and its play through the harness.

#include "bot/bot.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "board/bubbles/bubble.h"
#include "board/bubbles/color_bubble.h"
#include "board/bubbles/purchasable_booster_bubble.h"
#include "board/level.h"
#include "board/level_utils.h"
#include "game/game_loop_state.h"
#include "platform/scene/game_object.h"
#include "rules/game_logic.h"
#include "shooting/player_bubbles.h"

namespace Popvale {

namespace {

constexpr int32_t kClearPoints = 10;
constexpr int32_t kDropPoints = 15;
constexpr int32_t kCollectPoints = 40;
constexpr int32_t kBoosterPoints = 5;
constexpr int kBoosterReach = 2;
constexpr int kSwapFrames = 120;
// Frames watched after the last shot settles, before an attempt with no shot left counts as over.
constexpr int kLastShotFrames = 30;

Bubble* BubbleOf(const engine::Ref<engine::GameObject>& object) {
  return object ? object->GetComponent<Bubble>() : nullptr;
}

}  // namespace

LandingScore ScoreLanding(Level& level, const Bubble& bubble, const LevelTileInfo& cell) {
  LandingScore result;
  if (bubble.Kind() == BubbleKind::LauncherBooster) {
    const auto reached = LevelUtils::GetNeighboursInRadius(level, cell.Row, cell.Column, kBoosterReach);
    result.cleared = int32_t(reached.size());
    result.score = kBoosterPoints * result.cleared;
    return result;
  }
  const ColorBubble* colour = BubbleAs<ColorBubble>(&bubble);
  if (!colour) return result;
  const std::vector<Bubble*> group = LevelUtils::GetMatches(level, cell.Row, cell.Column, colour->Type);
  if (group.size() + 1 < 3) return result;
  result.cleared = int32_t(group.size()) + 1;

  // What falls once the group is gone: its cells are emptied for the island search and filled again.
  std::vector<std::pair<Bubble*, engine::Ref<Bubble>>> lifted;
  lifted.reserve(group.size());
  for (Bubble* member : group) {
    auto& slot = level.Tiles[size_t(member->Row)][size_t(member->Column)];
    lifted.emplace_back(member, slot);
    slot = engine::Ref<Bubble>();
  }
  for (const auto& island : LevelUtils::FindFloatingIslands(level)) {
    for (const Bubble* member : island) {
      ++result.dropped;
      if (member->Kind() == BubbleKind::Collectable) ++result.collected;
    }
  }
  for (auto& [member, ref] : lifted) level.Tiles[size_t(member->Row)][size_t(member->Column)] = ref;

  result.score = kClearPoints * result.cleared + kDropPoints * result.dropped + kCollectPoints * result.collected;
  return result;
}

Bot::Bot(LevelHarness& harness, const BotOptions& options)
    : harness_(harness), options_(options), random_(options.seed) {}

Bot::AimLanding Bot::LandAim(const Bubble& bubble, float degrees, PredictFuture::BoardRead read) {
  const engine::Vec3 launcher = harness_.LauncherPosition();
  // The direction the launcher reads from a drag to this aim's point.
  const engine::Vec3 toPoint = (harness_.AimPointAt(degrees) - launcher).Normalized();
  const bool landed =
      harness_.Scene().predictFuture->QueryLanding({toPoint.x, toPoint.y}, launcher.XY(), bubble, landing_, read);
  return {degrees, landed, false, degrees, landing_.cell};
}

namespace {

bool SameLanding(bool landedA, const LevelTileInfo& a, bool landedB, const LevelTileInfo& b) {
  return landedA == landedB && (!landedA || (a.Row == b.Row && a.Column == b.Column));
}

}  // namespace

void Bot::RefineFan(const Bubble& bubble, std::vector<AimLanding>& landings, size_t low, size_t high) {
  if (high - low < 2) return;
  const AimLanding& from = landings[low];
  const AimLanding& to = landings[high];
  if (SameLanding(from.landed, from.cell, to.landed, to.cell)) {
    for (size_t i = low + 1; i < high; ++i) {
      AimLanding& aim = landings[i];
      const bool nearerLow = i - low <= high - i;
      aim.landed = from.landed;
      aim.cell = from.cell;
      aim.inferred = true;
      aim.anchorDegrees = nearerLow ? from.degrees : to.degrees;
    }
    return;
  }
  const size_t middle = low + (high - low) / 2;
  landings[middle] = LandAim(bubble, landings[middle].degrees, PredictFuture::BoardRead::Reuse);
  RefineFan(bubble, landings, low, middle);
  RefineFan(bubble, landings, middle, high);
}

void Bot::LandFan(const Bubble& bubble, std::vector<AimLanding>& landings) {
  landings.clear();
  if (!harness_.Scene().predictFuture) return;
  for (float degrees = options_.lowestDegrees; degrees <= options_.highestDegrees + 1e-4f;
       degrees += options_.stepDegrees) {
    landings.push_back({degrees, false, false, degrees, {}});
  }
  if (landings.empty()) return;
  // The board stands still while the fan is searched: it is read for the first aim only.
  landings[0] = LandAim(bubble, landings[0].degrees, PredictFuture::BoardRead::Fresh);
  const uint64_t board = harness_.Scene().predictFuture->LandingBoardVersion();
  const float step = PredictFuture::StepLength(bubble);
  const engine::Vec3 launcher = harness_.LauncherPosition();
  if (board != 0 && board == keptFanBoard_ && step == keptFanStep_ && launcher == keptFanLauncher_ &&
      keptFan_.size() == landings.size()) {
    landings = keptFan_;
    return;
  }
  const size_t stride = size_t(std::max(options_.coarseSteps, 1));
  for (size_t low = 0; low + 1 < landings.size(); low += stride) {
    const size_t high = std::min(low + stride, landings.size() - 1);
    landings[high] = LandAim(bubble, landings[high].degrees, PredictFuture::BoardRead::Reuse);
    RefineFan(bubble, landings, low, high);
  }
  keptFan_ = landings;
  keptFanBoard_ = board;
  keptFanStep_ = step;
  keptFanLauncher_ = launcher;
}

float Bot::ConfirmedDegrees(const Bubble& bubble, const AimLanding& aim) {
  if (!aim.inferred) return aim.degrees;
  const AimLanding landed = LandAim(bubble, aim.degrees, PredictFuture::BoardRead::Fresh);
  return SameLanding(landed.landed, landed.cell, aim.landed, aim.cell) ? aim.degrees : aim.anchorDegrees;
}

void Bot::ScoreFan(const Bubble& bubble, const std::vector<AimLanding>& landings, bool swap,
                   std::optional<BotChoice>& best, int& ties, const AimLanding*& bestAim) {
  LevelScene& scene = harness_.Scene();
  Level* level = scene.gameLogic ? scene.gameLogic->level() : nullptr;
  if (!level) return;
  struct ScoredCell {
    int32_t row = 0;
    int32_t column = 0;
    LandingScore score;
  };
  std::vector<ScoredCell> scored;
  for (const AimLanding& landing : landings) {
    if (!landing.landed) continue;
    // Neighbouring aims mostly land in the same few cells: each cell is scored once per fan.
    const LevelTileInfo& cell = landing.cell;
    const auto known = std::find_if(scored.begin(), scored.end(), [&cell](const ScoredCell& entry) {
      return entry.row == cell.Row && entry.column == cell.Column;
    });
    const LandingScore score =
        known != scored.end()
            ? known->score
            : scored.emplace_back(ScoredCell{cell.Row, cell.Column, ScoreLanding(*level, bubble, cell)}).score;
    BotChoice choice{landing.degrees, swap, score.score, score.cleared, score.dropped, score.collected, cell};
    if (!best || score.score > best->score) {
      best = choice;
      bestAim = &landing;
      ties = 1;
    } else if (score.score == best->score) {
      // Reservoir draw: each of the equal aims is kept with the same chance.
      ++ties;
      if (random_.Range(0, ties) == 0) {
        best = choice;
        bestAim = &landing;
      }
    }
  }
}

std::optional<BotChoice> Bot::ChooseOwn(const Bubble& current) {
  std::optional<BotChoice> own;
  int ties = 0;
  const AimLanding* aim = nullptr;
  LandFan(current, currentFan_);
  ScoreFan(current, currentFan_, false, own, ties, aim);
  if (own) own->degrees = ConfirmedDegrees(current, *aim);
  return own;
}

std::optional<BotChoice> Bot::Choose() {
  std::optional<BotChoice> best;
  PlayerBubbles* launcher = harness_.Scene().playerBubbles;
  if (!launcher) return best;
  int ties = 0;
  const AimLanding* bestAim = nullptr;
  const Bubble* current = BubbleOf(launcher->CurrentBubble);
  if (current) {
    LandFan(*current, currentFan_);
    ScoreFan(*current, currentFan_, false, best, ties, bestAim);
  }
  const Bubble* waiting = BubbleOf(launcher->secondaryBubble);
  if (waiting && launcher->CurrentBubble.Get() == launcher->primaryBubble.Get()) {
    // A landing depends on the bubble only through its step length and whether it is a missile: a waiting bubble
    // that flies like the current one lands where it does, aim for aim.
    const auto isMissile = [](const Bubble& bubble) {
      return IsLauncherBooster(&bubble, PurchasableBoosterBubbleType::Missile);
    };
    const bool fliesAlike = current && PredictFuture::StepLength(*current) == PredictFuture::StepLength(*waiting) &&
                            isMissile(*current) == isMissile(*waiting);
    if (!fliesAlike) LandFan(*waiting, waitingFan_);
    std::optional<BotChoice> swapped;
    int swappedTies = 0;
    const AimLanding* swappedAim = nullptr;
    ScoreFan(*waiting, fliesAlike ? currentFan_ : waitingFan_, true, swapped, swappedTies, swappedAim);
    // Only a strictly better landing is worth the swap.
    if (swapped && (!best || swapped->score > best->score)) {
      best = swapped;
      bestAim = swappedAim;
    }
  }
  // A swap is followed by a choice of its own; only an aim played now is confirmed.
  if (best && !best->swap) best->degrees = ConfirmedDegrees(*current, *bestAim);
  return best;
}

bool Bot::Swap() {
  PlayerBubbles* launcher = harness_.Scene().playerBubbles;
  const engine::GameObject* before = launcher->CurrentBubble.Get();
  const engine::Vec3 at = launcher->secondaryBubble->GetTransform().Position();
  harness_.Runner().TouchDownAtWorld(at);
  harness_.StepFrames(1);
  harness_.Runner().TouchUpAtWorld(at);
  harness_.StepFrames(1);
  return harness_.StepUntil(
             [&] { return !launcher->isSwappingBubbles && launcher->CurrentBubble && harness_.Settled(); },
             kSwapFrames) &&
         launcher->CurrentBubble.Get() != before;
}

bool Bot::PlayShot() {
  std::optional<BotChoice> choice = Choose();
  if (choice && choice->swap) {
    if (Swap()) choice = Choose();
    // A refused swap leaves the current bubble: its own best aim is played.
    if (choice && choice->swap) {
      const Bubble* current = BubbleOf(harness_.Scene().playerBubbles->CurrentBubble);
      choice = current ? ChooseOwn(*current) : std::nullopt;
    }
  }
  // No aim lands anywhere: straight up, the rules give the shot back or place it.
  harness_.Shoot(harness_.AimPointAt(choice ? choice->degrees : 90.0f));
  return true;
}

BotAttempt Bot::PlayAttempt() {
  BotAttempt attempt;
  LevelScene& scene = harness_.Scene();
  GameLogic* logic = scene.gameLogic;
  PlayerBubbles* launcher = scene.playerBubbles;
  if (!logic || !launcher) {
    attempt.stuck = true;
    attempt.error = "the level has no rules or no launcher";
    return attempt;
  }
  if (options_.booster) {
    launcher->CreatePurchasableBoosterBubble(*options_.booster);
    if (!harness_.StepUntilAim(options_.maxFramesPerShot)) {
      attempt.stopped = harness_.Stopped();
      attempt.stuck = !attempt.stopped;
      if (attempt.stuck) attempt.error = "loading the launcher booster never settled";
      return attempt;
    }
  }
  const auto outOfShots = [&] {
    return !launcher->HasBubblesLeftToShoot() && !launcher->IsShotInFlight() &&
           harness_.Phase() == GameLoopState::Aim_2 && logic->isMatchEnd && !logic->IsRemovingMatches &&
           !logic->IsRemovingFloating;
  };
  // A won level is over once its end-of-level sequence has scored the shots left.
  const auto over = [&] { return harness_.LevelOver(); };
  for (;;) {
    if (harness_.Stopped()) {
      attempt.stopped = true;
      break;
    }
    if (!over()) {
      if (outOfShots()) {
        // Nothing pending is seen now; a last timed step may still be due, so watch a few more frames.
        harness_.StepFrames(kLastShotFrames);
        if (outOfShots() && !over()) break;
      }
    }
    if (over()) break;
    if (!harness_.Settled() &&
        !harness_.StepUntil([&] { return harness_.Settled() || over() || outOfShots(); }, options_.maxFramesPerShot)) {
      if (harness_.Stopped()) continue;
      attempt.stuck = true;
      attempt.error = "the phase never came back to aiming after shot " + std::to_string(attempt.shotsUsed);
      break;
    }
    if (over() || outOfShots()) continue;
    PlayShot();
    ++attempt.shotsUsed;
  }
  attempt.won = logic->GameWon;
  attempt.lost = !attempt.won && !attempt.stuck && !attempt.stopped;
  attempt.score = logic->GameState().Score;
  return attempt;
}

}  // namespace Popvale
