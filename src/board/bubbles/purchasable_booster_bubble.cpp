/*
 * Works out which bubbles each launcher booster takes and flies the missile. Resolve only builds a
 * list and leaves acting on it to the caller. The missile instead moves itself in
 * SpecialFixedUpdate and reports to the rules on every step and once more at the end of its run.
 * Calls to the rules are skipped when GameLogic is not set.
 */
#include "board/bubbles/purchasable_booster_bubble.h"

#include <algorithm>

#include "board/bubbles/booster_bubble.h"
#include "board/bubbles/color_bubble.h"
#include "board/bubbles/game_rules.h"
#include "board/level.h"
#include "board/level_utils.h"
#include "game/sound_player.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace Popvale {

std::vector<Bubble*> PurchasableBoosterBubble::Resolve(const Level& /*level*/, Bubble* /*shotBubble*/,
                                                       Bubble* /*touchedBubble*/) {
  return {};
}

std::vector<Bubble*> PurchasableBoosterBubble::RowOfTouched(const Level& level, Bubble* touchedBubble) const {
  // A landing on the top row has no touched bubble, so the booster's own Row then names the row.
  return OccupiedCellsOfRow(level, touchedBubble ? touchedBubble->Row : Row);
}

void BombBoosterBubble::PlaySoundFx() { SoundPlayer::PlaySoundFx("BigBomb"); }

std::vector<Bubble*> BombBoosterBubble::Resolve(const Level& level, Bubble* /*shotBubble*/, Bubble* /*touched*/) {
  // The blast is centred on the booster's own cell; the touched bubble plays no part.
  return LevelUtils::GetNeighboursInRadius(level, *this, 2);
}

void HorizontalBombBoosterBubble::PlaySoundFx() { SoundPlayer::PlaySoundFx("BombHorizontal"); }

std::vector<Bubble*> HorizontalBombBoosterBubble::Resolve(const Level& level, Bubble* /*shotBubble*/,
                                                          Bubble* touchedBubble) {
  return RowOfTouched(level, touchedBubble);
}

void RainbowBoosterBubble::PlaySoundFx() { SoundPlayer::PlaySoundFx("Windmill"); }

std::vector<Bubble*> RainbowBoosterBubble::Resolve(const Level& level, Bubble* /*shotBubble*/, Bubble* /*touched*/) {
  std::vector<Bubble*> area;
  auto listed = [&area](const Bubble* bubble) { return std::find(area.begin(), area.end(), bubble) != area.end(); };
  for (Bubble* neighbour : LevelUtils::GetNeighbours(level, *this)) {
    auto* color = BubbleAs<ColorBubble>(neighbour);
    // Two neighbours can belong to the same group; once the first has brought it in, the second is
    // skipped. With joined red neighbours A and B and a blue neighbour C, the list is the red
    // group, the blue group, then the booster.
    if (!color || listed(color)) continue;
    for (Bubble* member : LevelUtils::GetMatches(level, *color)) {
      if (!listed(member)) area.push_back(member);
    }
  }
  area.push_back(this);
  return area;
}

void MissileBombBoosterBubble::PlaySoundFx() { SoundPlayer::PlaySoundFx("Missile"); }

std::vector<Bubble*> MissileBombBoosterBubble::Resolve(const Level& level, Bubble* /*shotBubble*/,
                                                       Bubble* touchedBubble) {
  return RowOfTouched(level, touchedBubble);
}

void MissileBombBoosterBubble::CalculateBoundary() {
  const engine::Camera* camera = mainCamera ? mainCamera : engine::Camera::Main(GetGameObject()->GetWorld());
  // The flag stays false without a camera, so the flight step tries to measure again on the next
  // step.
  if (!camera) return;
  leftEdgeX = camera->ScreenToWorldPoint({0.0f, 0.0f, 0.0f}).x;
  rightEdgeX = camera->ScreenToWorldPoint({float(camera->PixelWidth()), 0.0f, 0.0f}).x;
  topEdgeY = camera->ScreenToWorldPoint({0.0f, float(camera->PixelHeight()), 0.0f}).y;
  isCalculateBoundary = true;
}

bool MissileBombBoosterBubble::SpecialFixedUpdate() {
  if (!shooting) return true;
  const float step = GetEngine().GetTime().fixedDeltaTime;
  // At Speed 10 and a step of 0.02 s, a shootDir of length 1 moves the missile by 0.2 units.
  const engine::Vec3 position = GetTransform().Position() + shootDir * (Speed * step);
  GetTransform().SetPosition(position);
  flightTime += step;

  // Called after the move and before the exit test, so bubbles reached on the last step are still
  // handed over.
  if (GameLogic) GameLogic->RunMissileBombBoosterBubbleStep(this);
  if (!isCalculateBoundary) CalculateBoundary();

  // The bottom edge is not measured, so a missile flying downwards ends at a side edge or at the
  // time limit.
  const bool outside =
      isCalculateBoundary && (position.y > topEdgeY || position.x < leftEdgeX || position.x > rightEdgeX);
  // Without edges to leave through, the run still ends.
  if (outside || flightTime >= kMaxFlightSeconds) {
    // Cleared before the rules are called, so later steps return at the top and the run is
    // resolved once.
    shooting = false;
    if (GameLogic) {
      // The missile is resolved before the fall, because what hangs free depends on the bubbles it
      // took.
      GameLogic->ResolveMissileBombBoosterBubble(this);
      GameLogic->MissileBubbleFall(position);
    }
    CollidingWithAnotherBubble = true;
  }
  return true;
}

}  // namespace Popvale
