/*
 * Works out which bubbles a board booster takes with it, and starts its effect and sound. The
 * Resolve overrides only read the level and return a list of pointers; nothing is removed here.
 * The row bomb and the colour bomb both gather cells through OccupiedCellsOfRow, which skips empty
 * cells.
 */
#include "board/bubbles/booster_bubble.h"

#include "board/bubbles/color_bubble.h"
#include "board/bubbles/explosion_fx.h"
#include "board/level.h"
#include "board/level_utils.h"
#include "board/pools/fx_pool.h"
#include "game/sound_player.h"
#include "platform/scene/game_object.h"

namespace Popvale {

void BoosterBubble::ShowExplosionFx(FxPool& fxPool) {
  ShowFxAt(fxPool.GetBoosterBubblePool(Type), GetTransform().Position());
}

std::vector<Bubble*> BoosterBubble::Resolve(const Level& /*level*/, Bubble* /*shotBubble*/) { return {this}; }

std::vector<Bubble*> OccupiedCellsOfRow(const Level& level, int row) {
  std::vector<Bubble*> cells;
  // Tested before WidthOfRow, so that is asked only about rows inside the grid.
  if (row < 0 || row >= level.Rows) return cells;
  for (int column = 0; column < level.WidthOfRow(row); ++column) {
    if (Bubble* bubble = level.GetTile(row, column)) cells.push_back(bubble);
  }
  return cells;
}

void BombBubble::PlaySoundFx() { SoundPlayer::PlaySoundFx("Bomb"); }

std::vector<Bubble*> BombBubble::Resolve(const Level& level, Bubble* /*shotBubble*/) {
  std::vector<Bubble*> area = LevelUtils::GetNeighbours(level, *this);
  area.push_back(this);
  return area;
}

void HorizontalBombBubble::PlaySoundFx() { SoundPlayer::PlaySoundFx("BombHorizontal"); }

std::vector<Bubble*> HorizontalBombBubble::Resolve(const Level& level, Bubble* /*shotBubble*/) {
  std::vector<Bubble*> area = OccupiedCellsOfRow(level, Row);
  // Not in its cell (already taken off the board): it still goes with its row.
  if (level.GetTile(Row, Column) != this) area.push_back(this);
  return area;
}

std::vector<Bubble*> ColorBombBubble::Resolve(const Level& level, Bubble* shotBubble) {
  std::vector<Bubble*> area;
  // A null shot or one of another kind gives nullptr here, which leaves just the bomb itself in
  // the list.
  if (const auto* shot = BubbleAs<ColorBubble>(shotBubble)) {
    for (int row = 0; row < level.Rows; ++row) {
      for (Bubble* bubble : OccupiedCellsOfRow(level, row)) {
        const auto* color = BubbleAs<ColorBubble>(bubble);
        // The bomb is not of the Color kind, so this scan cannot add it and the push after the
        // loop makes no duplicate.
        if (color && color->Type == shot->Type && color->Visible()) area.push_back(bubble);
      }
    }
  }
  area.push_back(this);
  return area;
}

}  // namespace Popvale
