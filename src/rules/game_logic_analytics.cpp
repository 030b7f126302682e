/*
 * Sends an attempt's start and end to one analytics helper and level clears to another; the start
 * report stamps the clock from which the end report measures its duration, so it has to run first.
 */
#include <cmath>
#include <string>
#include <vector>

#include "board/level_info.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/game_object.h"
#include "rules/game_logic.h"
#include "services/analytics/analy_helper.h"
#include "services/analytics/sensers_helper.h"

namespace Popvale {

namespace {

// The number is appended as text, not added: level 12 gives "110012".
std::string AnalyticsPlayId(int32_t number) { return "1100" + std::to_string(number); }
std::string AnalyticsPlayName(int32_t number) { return "第" + std::to_string(number) + "关"; }

}  // namespace

void GameLogic::ReportGameStart() {
  if (!GetGameObject() || !levelInfo_) return;
  onGameStartTime_ = GetEngine().GetTime().realtimeSinceStartup;
  SensersHelper::Instance(GetGameObject()->GetWorld())
      ->OnGameStart(AnalyticsPlayId(levelInfo_->Number), AnalyticsPlayName(levelInfo_->Number));
}

void GameLogic::ReportGameEnd() {
  if (!GetGameObject() || !levelInfo_) return;
  // Seconds become whole milliseconds, rounded down: 12.3456 s is reported as 12345.
  const double duration = std::floor((GetEngine().GetTime().realtimeSinceStartup - onGameStartTime_) * 1000.0);
  // GameWon, the score and the counters are read at this moment, so the result must be set before
  // the call and the counters reset only after it.
  SensersHelper::Instance(GetGameObject()->GetWorld())
      ->OnGameEnd(AnalyticsPlayId(levelInfo_->Number), GameWon, false, AnalyticsPlayName(levelInfo_->Number), duration,
                  GameState().Score, {GameState().ToString()});
}

void GameLogic::SendLevelClear(int32_t number) {
  if (!GetGameObject()) return;
  // The levels with a place in the token table (1, 3, 5, 7, 10, 15, ... 50) are reported, whether or not the
  // account has filled their token in.
  const std::string event = "level_clear_" + std::to_string(number);
  if (!AnalyHelper::HasAdjustEventId(event)) return;
  engine::Log::Debug(event + " 通关发送埋点");
  AnalyHelper::Instance(GetGameObject()->GetWorld())->SendMessage(event);
}

}  // namespace Popvale
