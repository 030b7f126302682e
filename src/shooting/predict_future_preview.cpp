// The landing preview: ghosts on the cell(s) the shot will fill and markers on the bubbles it would remove, by
// the kind of the aimed bubble. Both come from their pools and go back to them.
//
// A preview is redrawn when the landing cell or the aimed bubble differs from the one it was drawn for, or when
// it was hidden since: hiding (a release, an aim outside the band, a path that keeps the preview hidden, a new
// shot) forgets what was drawn, so the next landing draws it again even on the same cell.

#include <algorithm>

#include "board/bubbles/bubble.h"
#include "board/bubbles/color_bubble.h"
#include "board/bubbles/purchasable_booster_bubble.h"
#include "board/level_utils.h"
#include "board/pools/object_pool.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_manager.h"
#include "rules/game_logic.h"
#include "shooting/predict_future.h"

namespace Popvale {

namespace {

engine::SpriteRenderer* GhostRenderer(const engine::GameObject& ghost) {
  return ghost.GetComponentInChildren<engine::SpriteRenderer>(true);
}

}  // namespace

void PredictFuture::AdoptTopRowTouchedBubble() {
  if (touchedBubble || !levelBubbles || levelBubbles->empty()) return;
  // The last bubble of row 0 stands in for the contact a top landing does not have.
  for (const engine::Ref<Bubble>& cell : (*levelBubbles)[0]) {
    if (Bubble* bubble = cell.Get()) touchedBubble = bubble;
  }
}

void PredictFuture::showPreviewBubble() {
  if (previewShownFor_.Matches(targetInfo, currentBubble)) return;
  hidePreviewBubble();
  if (isTopBound) AdoptTopRowTouchedBubble();

  std::vector<LevelTileInfo> cells;
  if (BubbleAs<ColorBubble>(currentBubble) ||
      IsLauncherBooster(currentBubble, PurchasableBoosterBubbleType::RainbowBubble)) {
    cells.push_back(targetInfo);
  } else if (IsLauncherBooster(currentBubble, PurchasableBoosterBubbleType::CircleBomb)) {
    cells = Context().gameLogic->GetEmptyTiles(targetInfo.Row, targetInfo.Column, 2);
  } else if (IsLauncherBooster(currentBubble, PurchasableBoosterBubbleType::HorizontalBomb)) {
    if (touchedBubble && Context().gameLogic->levelUtils())
      cells = Context().gameLogic->levelUtils()->GetRowInfo(touchedBubble->Row).emptyTiles;
  }

  if (Context().previewBubblePool) {
    for (const LevelTileInfo& cell : cells) {
      engine::GameObject* ghost = Context().previewBubblePool->GetObject();
      if (!ghost) break;
      ghost->GetTransform().SetPosition({cell.Position.x, cell.Position.y, 0.0f});
      previewBubbles.emplace_back(ghost);
    }
  }

  engine::TweenManager& tweens = GetEngine().Tweens();
  if (cells.size() == 1 && previewBubbles.size() == 1) {
    if (engine::SpriteRenderer* renderer = GhostRenderer(*previewBubbles.front().Get())) {
      // Fully shown at the start, so each loop runs 1 -> 0.2 -> 1 without a jump.
      renderer->SetColor(renderer->GetColor().WithAlpha(1.0f));
      ghostBlink_ = tweens.NewSequence();
      ghostBlink_.Append(tweens.Fade(renderer, kGhostBlinkLowAlpha, kGhostBlinkHalfSeconds))
          .Append(tweens.Fade(renderer, 1.0f, kGhostBlinkHalfSeconds))
          .SetLoops(-1)
          .SetId(kGhostBlinkTweenId)
          .SetTarget(engine::Ref<engine::Object>(renderer));
    }
  } else if (cells.size() > 1) {
    // Several ghosts stand still: any blink left running ends at the end of its loop (fully shown) and stops.
    tweens.Complete(kGhostBlinkTweenId);
  }
  previewShownFor_ = {true, targetInfo.Row, targetInfo.Column, currentBubble};
}

void PredictFuture::showMatchesBubbles() {
  if (matchesShownFor_.Matches(targetInfo, currentBubble)) return;
  clearMatchesBubbles();

  std::vector<Bubble*> marked;
  const int row = targetInfo.Row;
  const int column = targetInfo.Column;
  if (const auto* colour = BubbleAs<ColorBubble>(currentBubble)) {
    marked = Context().gameLogic->GetMatches(row, column, colour->Type);
    // The shot makes a group of three only with two or more of its colour.
    if (marked.size() < 2) marked.clear();
  } else if (IsLauncherBooster(currentBubble, PurchasableBoosterBubbleType::CircleBomb)) {
    marked = Context().gameLogic->GetBubbleInRadius(row, column, 2);
  } else if (IsLauncherBooster(currentBubble, PurchasableBoosterBubbleType::HorizontalBomb)) {
    if (touchedBubble && Context().gameLogic->levelUtils()) {
      for (const LevelTileInfo& cell : Context().gameLogic->levelUtils()->GetRowInfo(touchedBubble->Row).bubbles) {
        marked.push_back(cell.Bubble);
      }
    }
  } else if (IsLauncherBooster(currentBubble, PurchasableBoosterBubbleType::RainbowBubble)) {
    if (const Level* level = Context().gameLogic->level()) {
      // Every colour next to the landing cell joins, each neighbour's whole group once.
      for (Bubble* neighbour : LevelUtils::GetNeighbours(*level, row, column)) {
        auto* colour = BubbleAs<ColorBubble>(neighbour);
        if (!colour || std::find(marked.begin(), marked.end(), neighbour) != marked.end()) continue;
        for (Bubble* member : LevelUtils::GetMatches(*level, *colour)) {
          if (std::find(marked.begin(), marked.end(), member) == marked.end()) marked.push_back(member);
        }
      }
    }
  }

  for (const Bubble* bubble : marked) {
    if (bubble) PlaceMarker(*bubble);
  }
  matchesShownFor_ = {true, targetInfo.Row, targetInfo.Column, currentBubble};
}

void PredictFuture::PlaceMarker(const Bubble& bubble) {
  if (!Context().matchesBubblePool) return;
  engine::GameObject* marker = Context().matchesBubblePool->GetObject();
  if (!marker) return;
  marker->GetTransform().SetPosition(bubble.GetTransform().Position());
  matchesBubbles.emplace_back(marker);
}

void PredictFuture::ReturnGhost(engine::GameObject* ghost) {
  // A pooled ghost keeps no blink: tweens run on inactive objects, so it is stopped here and the resting colour
  // of the template put back. Only a lone ghost blinks, so one handle covers it.
  ghostBlink_.Kill();
  if (engine::SpriteRenderer* renderer = GhostRenderer(*ghost)) {
    const engine::GameObject* prefab = Context().previewBubblePool ? Context().previewBubblePool->Prefab : nullptr;
    const engine::SpriteRenderer* resting = prefab ? GhostRenderer(*prefab) : nullptr;
    if (resting) renderer->SetColor(resting->GetColor());
  }
  if (Context().previewBubblePool) Context().previewBubblePool->ReturnObject(ghost);
}

void PredictFuture::hidePreviewBubble() {
  for (const engine::Ref<engine::GameObject>& ghost : previewBubbles) {
    if (engine::GameObject* object = ghost.Get()) ReturnGhost(object);
  }
  previewBubbles.clear();
  previewShownFor_.shown = false;
  startPoint = {kFarAway, kFarAway};
}

void PredictFuture::clearMatchesBubbles() {
  for (const engine::Ref<engine::GameObject>& marker : matchesBubbles) {
    if (engine::GameObject* object = marker.Get()) {
      if (Context().matchesBubblePool) Context().matchesBubblePool->ReturnObject(object);
    }
  }
  matchesBubbles.clear();
  matchesShownFor_.shown = false;
}

}  // namespace Popvale
