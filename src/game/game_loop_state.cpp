/*
 * Maps a phase of play to the spelling of its enumerator, as a string literal that the caller must
 * not free.
 */
#include "game/game_loop_state.h"

namespace Popvale {

const char* GameLoopStateName(GameLoopState state) {
  switch (state) {
    case GameLoopState::Wait: return "Wait";
    case GameLoopState::Idle_1: return "Idle_1";
    case GameLoopState::Aim_2: return "Aim_2";
    case GameLoopState::Launching_3: return "Launching_3";
    case GameLoopState::Collision_4: return "Collision_4";
    case GameLoopState::Match_5: return "Match_5";
    case GameLoopState::Slide_6: return "Slide_6";
    case GameLoopState::Check_7: return "Check_7";
  }
  // Reached only by a value outside the enumerators, for example 8.
  return "?";
}

}  // namespace Popvale
