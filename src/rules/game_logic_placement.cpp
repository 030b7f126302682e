// The moment a flying bubble becomes a board bubble, and the fixed order in which a landed shot is resolved.

#include <algorithm>

#include "board/bubbles/bubble.h"
#include "board/bubbles/color_bubble.h"
#include "board/bubbles/explosion_fx.h"
#include "board/bubbles/purchasable_booster_bubble.h"
#include "board/bubbles/special_bubble.h"
#include "board/config/gameplay_constants.h"
#include "board/level.h"
#include "board/pools/fx_pool.h"
#include "game/level_phase.h"
#include "game/sound_player.h"
#include "platform/engine/engine.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_manager.h"
#include "rules/character_port.h"
#include "rules/game_logic.h"
#include "rules/game_scroll.h"
#include "rules/rules_ports.h"

namespace Popvale {

namespace {

constexpr float kGlideSeconds = 0.05f;
// The shot's own shake: 0.15 s out and 0.2 s back. The scroll request comes when it ends.
constexpr float kShakeSeconds = 0.35f;
constexpr float kNearPushStrength = 0.05f;
constexpr float kFarPushStrength = 0.025f;
constexpr float kComboClampX = 1.5f;

}  // namespace

void GameLogic::SetMatches(Bubble* shotColorBubble, int targetRow, int targetColumn, Bubble* touchedBubble) {
  if (!shotColorBubble) return;
  lastShotBubble = shotColorBubble;
  lastTouchedBubble = touchedBubble;
  Matches(shotColorBubble, LevelUtils::GenerateLevelTileInfo(layoutInfo_, View(), targetRow, targetColumn));
}

void GameLogic::Matches(Bubble* shotColorBubble, const LevelTileInfo& tileInfo) {
  if (!shotColorBubble || !level_) return;
  LevelTileInfo cell = tileInfo;
  // The board is only ever written inside the grid: a cell that is taken, above the top row, outside its row, far
  // below the board or hanging from nothing becomes the nearest cell the shot may take.
  if (!IsLegalLandingCell(cell.Row, cell.Column)) {
    const std::optional<LevelTileInfo> nearest = FindNearestLegalCell(cell.Position);
    if (!nearest) {
      if (LauncherPort* launcher = Context().launcher) launcher->ReturnLostShot(shotColorBubble);
      return;
    }
    cell = *nearest;
  }

  engine::Engine& engine = GetEngine();
  engine::TweenManager& tweens = engine.Tweens();
  engine::GameObject* shotObject = shotColorBubble->GetGameObject();
  // The glide is made before the resolution's timer, so in the frame the timer fires the glide has just ended.
  tweens.Move(shotObject, {cell.Position.x, cell.Position.y, 0.0f}, kGlideSeconds);
  const engine::Ref<Bubble> shot(shotColorBubble);
  RunAfter(kGlideSeconds, "the glide into the landing cell", [this, shot] {
    if (Bubble* landed = shot.Get()) RunPostShootingLogic(landed);
  });

  if (cell.Row >= level_->Rows) level_->AddBottomRow();
  level_->Tiles[size_t(cell.Row)][size_t(cell.Column)] = shotColorBubble;
  shotColorBubble->Row = cell.Row;
  shotColorBubble->Column = cell.Column;

  if (GameScreenPort* screen = Context().screen) {
    const int row = shotColorBubble->Row;
    screen->MoveNeighbours(shotColorBubble, row - 2, kFarPushStrength);
    screen->MoveNeighbours(shotColorBubble, row - 1, kNearPushStrength);
    screen->MoveNeighbours(shotColorBubble, row + 1, kNearPushStrength);
    screen->MoveNeighbours(shotColorBubble, row + 2, kFarPushStrength);
    const LauncherPort* launcher = Context().launcher;
    const engine::Vec3 direction = launcher ? launcher->LastShotDirection() : engine::Vec3{0.0f, 0.0f, 0.0f};
    screen->ShakeBubble(shotColorBubble, direction, GameplayConstants::BubbleHitStrength);
  }
  // The scroll request rides on a timer of its own rather than on the shake, so a shot that leaves the board
  // before its shake ends still asks for the scroll.
  RunAfter(kShakeSeconds, "the scroll request after a landing", [this] {
    if (GameScroll* scroll = Context().gameScroll) scroll->PerformScroll();
  });
}

void GameLogic::RunPostShootingLogic(Bubble* shot) {
  if (!shot || !level_) return;
  SoundPlayer::PlaySoundFx("Bubble");
  isMatchEnd = false;

  ResolveTouchedClouds(shot);

  if (auto* colorShot = BubbleAs<ColorBubble>(shot)) {
    // A shot that is no longer in its cell (removed between landing and resolution) has no group.
    std::vector<Bubble*> group;
    if (level_->GetTile(shot->Row, shot->Column) == shot) group = LevelUtils::GetMatches(*level_, *colorShot);
    if (int(group.size()) < GameplayConstants::NumBubblesNeededForMatch) {
      numCombos = 0;
      CheckGoals();
      isMatchEnd = true;
    } else {
      if (LevelPhase* phase = Context().phase) phase->ChangeStatesToMatch();
      numCombos += 1;
      if (numCombos >= 2) {
        const LandingPreview* preview = Context().landingPreview;
        const engine::Vec2 target =
            preview ? preview->PreviousLandingPosition()
                    : engine::Vec2{shot->GetTransform().Position().x, shot->GetTransform().Position().y};
        ShowCombo(numCombos, {std::clamp(target.x, -kComboClampX, kComboClampX), target.y, 0.0f});
        if (CharacterPort* horse = Context().horse) horse->PlayOnce("happly", [horse] { horse->PlayLoop("idle"); });
      }
      IsRemovingMatches = true;
      DestroyTiles(group, false, true, shot);
    }
  }

  ResolveTouchedBoosterBubbles(shot);

  if (BubbleAs<SpecialBubble>(shot)) {
    // The energy bubble's own list holds itself, so it goes with its surroundings.
    DestroyTiles(LevelUtils::GetNeighboursInRadius(*level_, *shot, 2), false, false, shot);
    if (LauncherPort* launcher = Context().launcher) launcher->OnSpecialBubbleShot();
    return;
  }

  auto* booster = BubbleAs<PurchasableBoosterBubble>(shot);
  if (!booster) return;
  if (!lastTouchedBubble) lastTouchedBubble = shot;
  Bubble* touched = lastTouchedBubble.Get();
  DestroyTiles(ResolveLauncherBooster(shot, touched), false, false, shot);
  // The effect's place is read before the shot goes back to its pool.
  const engine::Vec3 effectAt = (touched ? touched : shot)->GetTransform().Position();
  DestroyBubble(shot, true);
  if (FxPool* fxPool = Context().pools.fxPool) {
    ObjectPool* effectPool = nullptr;
    if (IsLauncherBooster(booster, PurchasableBoosterBubbleType::HorizontalBomb)) {
      effectPool = fxPool->GetBoosterBubblePool(BoosterBubbleType::HorizontalBomb);
    } else if (IsLauncherBooster(booster, PurchasableBoosterBubbleType::RainbowBubble)) {
      effectPool = fxPool->GetPurchasableBoosterBubblePool(PurchasableBoosterBubbleType::RainbowBubble);
    } else if (IsLauncherBooster(booster, PurchasableBoosterBubbleType::CircleBomb)) {
      effectPool = fxPool->GetPurchasableBoosterBubblePool(PurchasableBoosterBubbleType::CircleBomb);
    }
    ShowFxAt(effectPool, effectAt);
  }
  if (LauncherPort* launcher = Context().launcher) launcher->OnSpecialBubbleShot();
}

}  // namespace Popvale
