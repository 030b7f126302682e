// Board boosters set off by a landing shot, the areas of boosters, and the missile's run through the board.

#include <algorithm>

#include "board/bubbles/booster_bubble.h"
#include "board/bubbles/bubble.h"
#include "board/bubbles/color_bubble.h"
#include "board/bubbles/purchasable_booster_bubble.h"
#include "board/level.h"
#include "board/level_utils.h"
#include "platform/core/log.h"
#include "rules/game_logic.h"
#include "rules/game_scroll.h"
#include "rules/rules_ports.h"

namespace Popvale {

bool GameLogic::ResolveTouchedBoosterBubbles(Bubble* shotBubble) {
  if (!shotBubble || !level_ || !IsOnBoard(*shotBubble)) return false;
  bool wentOff = false;
  for (Bubble* neighbour : LevelUtils::GetNeighbours(*level_, *shotBubble)) {
    auto* booster = BubbleAs<BoosterBubble>(neighbour);
    // A booster already going off (an earlier neighbour's area reached it) is not set off twice.
    if (!booster || booster->IsBeingDestroyed) continue;
    DestroyTiles(booster->Resolve(*level_, shotBubble), false, false, shotBubble);
    wentOff = true;
  }
  if (wentOff) DestroyBubble(shotBubble, true);
  return wentOff;
}

std::vector<Bubble*> GameLogic::ResolveLauncherBooster(Bubble* booster, Bubble* touched) {
  auto* launcherBooster = BubbleAs<PurchasableBoosterBubble>(booster);
  if (!launcherBooster || !level_) return {};
  return launcherBooster->Resolve(*level_, booster, touched);
}

std::vector<Bubble*> GameLogic::ResolveBoardBooster(Bubble* booster) {
  auto* boardBooster = BubbleAs<BoosterBubble>(booster);
  if (!boardBooster || !level_) return {};
  return boardBooster->Resolve(*level_, lastShotBubble.Get());
}

void GameLogic::RunMissileBombBoosterBubbleStep(Bubble* shotBubble) {
  LandingPreview* preview = Context().landingPreview;
  if (!shotBubble || !preview) return;
  std::vector<Bubble*> reached = preview->checkMissileBombBoosterRunMatchesBubbles(shotBubble);
  // The missile turns the voids beside its path into the colour it destroys there, as a match does.
  if (!reached.empty()) MissileBombBoosterBubbleDestroyTiles(reached, true);
}

void GameLogic::MissileBombBoosterBubbleDestroyTiles(const std::vector<Bubble*>& tiles, bool transformVoids) {
  engine::Log::Debug("MissileBombBoosterBubbleDestroyTiles...");
  if (!level_) return;
  std::vector<Bubble*> area;
  for (Bubble* bubble : tiles) {
    // The path was predicted before the flight: a bubble that has left the board since is not the one listed.
    if (!bubble || bubble->IsBeingDestroyed || !IsOnBoard(*bubble)) continue;
    if (auto* color = BubbleAs<ColorBubble>(bubble); color && color->CoverType == CoverType::Ice) {
      // Without its ice the destruction below takes the bubble itself.
      RemoveCover(color);
    }
    if (auto* booster = BubbleAs<BoosterBubble>(bubble)) {
      // The booster is its own shot: a colour bomb's area is only itself here. A later booster's area replaces an
      // earlier one's.
      area = booster->Resolve(*level_, booster);
    } else {
      DestroyBubble(bubble, transformVoids);
    }
  }
  // The booster comes last in its area; its own destruction sets off the chain with lastShotBubble.
  for (Bubble* bubble : area) DestroyBubble(bubble, true);
  UpdateAvailableColors();
}

void GameLogic::ResolveMissileBombBoosterBubble(Bubble* shotBubble) {
  DestroyBubble(shotBubble, true);
  if (LauncherPort* launcher = Context().launcher) launcher->OnSpecialBubbleShot();
  engine::Log::Debug("ResolveMissile -> UnlockInput");
  if (GameScreenPort* screen = Context().screen) screen->UnlockInput();
}

void GameLogic::MissileBubbleFall(engine::Vec3 /*position*/) {
  RunAfter(0.0f, "the end of a missile run", [this] {
    RemoveFloatingBubbles();
    if (GameScroll* scroll = Context().gameScroll) scroll->PerformScroll();
    engine::Log::Debug("RemoveLastFloatingBubble.");
    IsRemovingMatches = false;
    GameScreenPort* screen = Context().screen;
    if (screen) screen->UnlockInput();
    if (shouldChainVoids) {
      shouldChainVoids = false;
      IsChainingVoids = true;
      engine::Log::Debug("RingExplodeBubbles -> LockInput");
      if (screen) screen->LockInput();
      voidCounter += 1;
      StartVoidChain();
    }
  });
}

}  // namespace Popvale
