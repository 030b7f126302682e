#pragma once
// A plain, literal form of the normal landing search, kept beside the tests to check the fast one against: every
// step walks every row of the board from the bottom up and every column from the left, reads each bubble's
// position from its transform, asks the camera for the walls and the rules for the top-row cells. It changes
// nothing in the game (no target is stored, nothing is shown).
//
// Options reproduce two rules the game no longer follows, so tests can show what they would have done: a step
// measured by a given frame time instead of the fixed 1/60 s, and a top landing on any row-0 cell whatever it
// holds.

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "board/bubbles/bubble.h"
#include "board/tile_info.h"
#include "platform/core/math.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "rules/game_logic.h"
#include "shooting/predict_future.h"

namespace Popvale::reference {

enum class Outcome { Landed, RoseAboveBoard, OutOfSteps };

struct Landing {
  Outcome outcome = Outcome::OutOfSteps;
  LevelTileInfo target;
  Bubble* touched = nullptr;  // the contact bubble; nullptr for a top landing
  bool topBound = false;
  std::vector<engine::Vec3> waypoints;  // start, wall points, landing point
};

struct Options {
  float stepSeconds = PredictFuture::kStepSeconds;
  bool topLandingOnAnyCell = false;
};

inline Landing PredictLanding(const PredictFuture& wiring, engine::Vec2 shootDir, engine::Vec2 start,
                              const Bubble& bubble, const Options& options = {}) {
  const GameLogic& rules = *wiring.context->gameLogic;
  const auto& rows = *wiring.levelBubbles;
  const float r = wiring.bubbleRadius;
  Landing result;
  engine::Vec2 point = start;
  engine::Vec2 direction = shootDir.Normalized();
  result.waypoints.push_back({start.x, start.y, 0.0f});

  for (int fruitless = 0; fruitless < PredictFuture::PreviewAllBubbles; ++fruitless) {
    // The step.
    point += direction * (bubble.Speed * options.stepSeconds * PredictFuture::kTimeRate);
    const float left = wiring.LeftEdgeX() + r;
    const float right = wiring.RightEdgeX() - r;
    const float x = point.x;
    for (const engine::Ref<Bubble>& cell : rows[0]) {
      const Bubble* top = cell.Get();
      if (top && point.y > top->GetTransform().Position().y + 2.0f * r) {
        result.outcome = Outcome::RoseAboveBoard;
        return result;
      }
    }
    const float a = result.waypoints.size() < 2 ? left : left - right;
    const float b = result.waypoints.size() < 2 ? right : right - left;
    if (x <= left || x >= right) {
      result.waypoints.push_back(
          PredictFuture::PredictingWallCollision(result.waypoints.back(), {direction.x, direction.y, 0.0f}, a, b));
      point.x += 2.0f * ((x <= left ? left : right) - x);
      direction.x = -direction.x;
    }

    // The contact search.
    float best = std::numeric_limits<float>::max();
    bool contact = false;
    for (size_t row = rows.size(); row-- > 0;) {
      for (const engine::Ref<Bubble>& cell : rows[row]) {
        Bubble* candidate = cell.Get();
        if (!candidate) continue;
        const engine::Vec2 p = candidate->GetTransform().Position().XY();
        if (point.y < p.y - 2.0f * r || point.y > p.y + 2.0f * r) break;
        const float d2 = (point - p).SqrMagnitude();
        const float reach = 1.25f * r;
        if (!(d2 <= reach * reach && d2 < best)) continue;
        const std::optional<LevelTileInfo> empty = rules.MatchEmptyTile(point, candidate->Row, candidate->Column);
        if (!empty) continue;
        result.touched = candidate;
        result.target = *empty;
        best = d2;
        contact = true;
      }
    }
    if (contact) {
      result.outcome = Outcome::Landed;
      result.waypoints.push_back({point.x, point.y, 0.0f});
      return result;
    }

    // The top landing.
    if (point.y >= rules.GetEmptyTile(0, 0).Position.y) {
      float bestX = std::numeric_limits<float>::max();
      bool found = false;
      for (size_t column = 0; column < rows[0].size(); ++column) {
        if (!options.topLandingOnAnyCell && rows[0][column].Get()) continue;
        const LevelTileInfo cell = rules.GetEmptyTile(0, int(column));
        if (std::fabs(point.x - cell.Position.x) < bestX) {
          bestX = std::fabs(point.x - cell.Position.x);
          result.target = cell;
          found = true;
        }
      }
      if (found) {
        result.outcome = Outcome::Landed;
        result.topBound = true;
        result.touched = nullptr;
        result.waypoints.push_back({point.x, point.y, 0.0f});
        return result;
      }
    }
  }
  result.outcome = Outcome::OutOfSteps;
  return result;
}

}  // namespace Popvale::reference
