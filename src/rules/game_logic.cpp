// Set-up, the board queries the prediction asks, the legal landing cells and the landing of lost shots.

#include "rules/game_logic.h"

#include <limits>

#include "board/board_view.h"
#include "board/bubble_factory.h"
#include "board/bubbles/bubble.h"
#include "board/level.h"
#include "board/pools/fx_pool.h"
#include "board/pools/object_pool.h"
#include "game/level_phase.h"
#include "platform/engine/engine.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"
#include "platform/tween/final_step.h"
#include "platform/tween/tween_manager.h"
#include "rules/game_scroll.h"
#include "rules/rules_ports.h"

namespace Popvale {

GameLogic::GameLogic() = default;
GameLogic::~GameLogic() = default;

const RulesContext& GameLogic::Context() const {
  static const RulesContext empty;
  return context ? *context : empty;
}

uint64_t GameLogic::TakeWork(std::string what) {
  PendingWork* work = Context().work;
  return work ? work->Take(this, "GameLogic: " + what) : PendingWork::kNoToken;
}

void GameLogic::GiveWork(uint64_t token) {
  if (PendingWork* work = Context().work) work->Give(token);
}

BoardView GameLogic::View() const { return BoardView{GetGameObject() ? &GetEngine() : nullptr}; }

void GameLogic::SetGameInfo(Level* lvl, const LevelInfo* lvlInfo, float tileW, float tileH, float totalW, float totalH,
                            std::vector<std::vector<engine::Vec2>>* positions,
                            std::vector<engine::Ref<engine::GameObject>>* levelLeaves) {
  level_ = lvl;
  levelInfo_ = lvlInfo;
  layoutInfo_ = ScreenLayoutInfo{tileW, tileH, totalW, totalH};
  levelUtils_ = lvl ? std::make_unique<LevelUtils>(*lvl, layoutInfo_, View()) : nullptr;
  tilePositions_ = positions;
  leaves_ = levelLeaves;
}

// --- queries ------------------------------------------------------------------------------------------------------

std::optional<LevelTileInfo> GameLogic::MatchEmptyTile(engine::Vec2 hitPoint, int touchedRow, int touchedColumn) const {
  if (!level_) return std::nullopt;
  return MatchEmptyTile(hitPoint, touchedRow, touchedColumn, View().Resolve());
}

std::optional<LevelTileInfo> GameLogic::MatchEmptyTile(engine::Vec2 hitPoint, int touchedRow, int touchedColumn,
                                                       const BoardOffsets& offsets) const {
  if (!level_) return std::nullopt;
  // The landing search asks this for every bubble its flight touches: one list reused saves an allocation each.
  std::vector<LevelTileInfo>& candidates = emptyNeighboursScratch_;
  candidates.clear();
  LevelUtils::GetEmptyNeighbours(*level_, touchedRow, touchedColumn, layoutInfo_, offsets, candidates);
  std::optional<LevelTileInfo> best;
  float bestDistance = std::numeric_limits<float>::max();
  for (const LevelTileInfo& candidate : candidates) {
    const float distance = (candidate.Position - hitPoint).Magnitude();
    // Strictly nearer only, so ties keep the earlier candidate; cells above the top row never hang anywhere.
    if (distance < bestDistance && candidate.Row >= 0) {
      bestDistance = distance;
      best = candidate;
    }
  }
  return best;
}

LevelTileInfo GameLogic::GetEmptyTile(int row, int column) const {
  return LevelUtils::GenerateLevelTileInfo(layoutInfo_, View(), row, column);
}

std::vector<LevelTileInfo> GameLogic::GetEmptyTiles(int row, int column, int radius) const {
  if (!level_) return {};
  return LevelUtils::GetEmptyNeighboursInRadius(*level_, layoutInfo_, View(), row, column, radius);
}

std::vector<Bubble*> GameLogic::GetMatches(int row, int column, ColorBubbleType type) const {
  if (!level_) return {};
  return LevelUtils::GetMatches(*level_, row, column, type);
}

std::vector<Bubble*> GameLogic::GetBubbleInRadius(int row, int column, int radius) const {
  if (!level_) return {};
  return LevelUtils::GetNeighboursInRadius(*level_, row, column, radius);
}

// --- legal cells and lost shots -----------------------------------------------------------------------------------

bool GameLogic::IsLegalLandingCell(int row, int column) const {
  if (!level_ || row < 0 || row > level_->Rows) return false;
  if (column < 0 || column >= level_->WidthOfRow(row)) return false;
  // The spare row lies outside GetTile's reach: read the stored cell itself.
  const size_t r = size_t(row);
  const size_t c = size_t(column);
  if (r < level_->Tiles.size() && c < level_->Tiles[r].size() && level_->Tiles[r][c]) return false;
  return row == 0 || !LevelUtils::GetNeighbours(*level_, row, column).empty();
}

std::optional<LevelTileInfo> GameLogic::FindNearestLegalCell(engine::Vec2 point) const {
  if (!level_) return std::nullopt;
  const BoardOffsets offsets = View().Resolve();
  std::optional<LevelTileInfo> best;
  float bestDistance = std::numeric_limits<float>::max();
  // Rows top to bottom and columns left to right with a strict comparison: ties go to the lower row, then column.
  for (int row = 0; row <= level_->Rows; ++row) {
    const int width = level_->WidthOfRow(row);
    for (int column = 0; column < width; ++column) {
      if (!IsLegalLandingCell(row, column)) continue;
      const engine::Vec2 position = CalculatePosition(layoutInfo_, offsets, row, column);
      const float distance = (position - point).SqrMagnitude();
      if (distance < bestDistance) {
        bestDistance = distance;
        best = LevelTileInfo{row, column, position, nullptr};
      }
    }
  }
  return best;
}

bool GameLogic::IsAboveBoard(engine::Vec2 point) const {
  if (!level_) return false;
  const float topY = CalculatePosition(layoutInfo_, View().Resolve(), 0, 0).y;
  // Two bubble radii, the radius being half the tile height.
  return point.y > topY + layoutInfo_.TileHeight;
}

void GameLogic::LandLostShot(Bubble* shot) {
  if (!shot) return;
  const engine::Vec3 position = shot->GetTransform().Position();
  if (const std::optional<LevelTileInfo> cell = FindNearestLegalCell({position.x, position.y})) {
    SetMatches(shot, cell->Row, cell->Column, nullptr);
    return;
  }
  if (LauncherPort* launcher = Context().launcher) launcher->ReturnLostShot(shot);
}

void GameLogic::RunAfter(float seconds, std::string what, std::function<void()> step) {
  const uint64_t token = TakeWork(std::move(what));
  engine::Sequence sequence = GetEngine().Tweens().NewSequence().SetTarget(this).AppendInterval(seconds);
  // A step of an earlier attempt (ended by a restart) only gives its token back.
  engine::AppendFinalStep(sequence, [this, token, made = attempt, step = std::move(step)] {
    if (made == attempt) step();
    GiveWork(token);
  });
}

// --- lifecycle ----------------------------------------------------------------------------------------------------

void GameLogic::OnDisable() {
  // The island routine is cut short here (a deactivated object's routines stop anyway; a disabled component's are
  // stopped so both ways behave alike). What it would have cleared is cleared now, so the phase machine is never
  // left waiting for an end that cannot come.
  StopAllRoutines();
  IsRemovingFloating = false;
  isMatchEnd = true;
  if (PendingWork* work = Context().work) work->GiveAll(this);
}

}  // namespace Popvale
