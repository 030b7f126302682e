#pragma once
// A player that needs no person: it reads the board, asks the prediction's pure landing query where each aim of a
// fan would land, scores each landing by the game's own rules (the same-colour group of three or more it would
// clear, the floating islands that would drop once that group is gone, the collectables among them), and plays
// the best aim through the same input path a player uses: a tap on the waiting bubble to swap when the waiting
// bubble scores better, then press, drag and release through the level harness.
//
//   LevelHarness harness(options);
//   Bot bot(harness, options);
//   const BotAttempt attempt = bot.PlayAttempt();
//
// Equal scores are broken by a random draw from the bot's own seeded generator, so a seed plays the same game.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/bubble_types.h"
#include "board/tile_info.h"
#include "level/level_harness.h"
#include "platform/core/random.h"
#include "shooting/predict_future.h"

namespace Popvale {

class Bubble;
class Level;

struct BotOptions {
  uint64_t seed = 1;
  // A launcher booster loaded before the first shot of an attempt, played like any other bubble.
  std::optional<PurchasableBoosterBubbleType> booster;
  // The fan: aims from the lowest to the highest angle (strictly inside the launcher's band of 30 to 150 degrees).
  float lowestDegrees = 30.5f;
  float highestDegrees = 149.5f;
  float stepDegrees = 0.5f;
  // The fan is landed coarsely first, every `coarseSteps` aims; between two coarse aims that land in the same cell
  // the aims are taken to land there too, and between two that differ the aims are landed by halving the gap.
  // 1 lands every aim.
  int coarseSteps = 4;
  // Frames one shot may take to settle before the attempt counts as stuck.
  int maxFramesPerShot = 6000;
};

// The aim the bot chose and what it expects of it.
struct BotChoice {
  float degrees = 90.0f;
  bool swap = false;  // the waiting bubble scores better: swap first
  int32_t score = 0;
  int32_t cleared = 0;
  int32_t dropped = 0;
  int32_t collected = 0;
  LevelTileInfo cell;
};

struct BotAttempt {
  bool won = false;
  bool lost = false;
  bool stuck = false;    // a shot or a swap never settled; `error` says where
  bool stopped = false;  // the harness was stopped (a watching window closed) before the attempt ended
  int32_t shotsUsed = 0;
  int32_t score = 0;
  std::string error;
};

// The score of a landing of `bubble` in `cell` (no bubble there yet): 10 per bubble cleared (the shot included),
// 15 per bubble dropped, 40 more per collectable among them; a launcher booster scores 5 per bubble within two
// cells of its landing.
struct LandingScore {
  int32_t score = 0;
  int32_t cleared = 0;
  int32_t dropped = 0;
  int32_t collected = 0;
};
LandingScore ScoreLanding(Level& level, const Bubble& bubble, const LevelTileInfo& cell);

class Bot {
 public:
  Bot(LevelHarness& harness, const BotOptions& options = {});

  // The best aim for the launcher as it stands (phase Aim_2, a current bubble); nothing when no aim lands.
  std::optional<BotChoice> Choose();
  // Chooses and plays one shot, then steps until the board settles; false when it did not settle.
  bool PlayShot();
  // Plays until the rules declare a win or a loss, or no shot is left and nothing is pending.
  BotAttempt PlayAttempt();

 private:
  // Where each aim of the fan lands `bubble`, in fan order. An aim `inferred` lies between two landed aims that
  // land in the same cell and is taken to land there; `anchorDegrees` is the nearer of those two.
  struct AimLanding {
    float degrees = 0.0f;
    bool landed = false;
    bool inferred = false;
    float anchorDegrees = 0.0f;
    LevelTileInfo cell;
  };
  void LandFan(const Bubble& bubble, std::vector<AimLanding>& landings);
  AimLanding LandAim(const Bubble& bubble, float degrees, PredictFuture::BoardRead read);
  // Fills the aims strictly between `low` and `high` (both landed already).
  void RefineFan(const Bubble& bubble, std::vector<AimLanding>& landings, size_t low, size_t high);
  // The aim to play for a choice of `bubble`: its own when it was landed, or when landing it now confirms the
  // cell; else the anchor, which was landed in that cell.
  float ConfirmedDegrees(const Bubble& bubble, const AimLanding& aim);
  // The best landing of `bubble` over the fan's landings, in `best` when better than it (ties drawn at random);
  // `bestAim` is the aim `best` came from.
  void ScoreFan(const Bubble& bubble, const std::vector<AimLanding>& landings, bool swap,
                std::optional<BotChoice>& best, int& ties, const AimLanding*& bestAim);
  // The best aim of the current bubble alone, its aim confirmed.
  std::optional<BotChoice> ChooseOwn(const Bubble& current);
  bool Swap();

  LevelHarness& harness_;
  BotOptions options_;
  engine::Random random_;
  LandingResult landing_;
  std::vector<AimLanding> currentFan_;
  std::vector<AimLanding> waitingFan_;
  // The latest fan landed, and what its landings depend on: the board searched, the step length and the launch
  // point. A swap changes none of them for a bubble that flies as the one before, so the fan is not landed again.
  std::vector<AimLanding> keptFan_;
  uint64_t keptFanBoard_ = 0;  // PredictFuture::LandingBoardVersion; 0: nothing kept
  float keptFanStep_ = 0.0f;
  engine::Vec3 keptFanLauncher_;
};

}  // namespace Popvale
