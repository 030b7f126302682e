#pragma once
// The phase of play during a level. Input is read only in Aim_2.

#include <cstdint>

namespace Popvale {

enum class GameLoopState : int32_t {
  Wait = 0,         // a popup is open during aiming, or the level is won or lost
  Idle_1 = 1,       // before play starts
  Aim_2 = 2,        // the player may aim and shoot
  Launching_3 = 3,  // never entered by the game
  Collision_4 = 4,  // never entered
  Match_5 = 5,      // a landed shot matched; destruction runs
  Slide_6 = 6,      // the board scrolls
  Check_7 = 7,      // never entered
};

const char* GameLoopStateName(GameLoopState state);

}  // namespace Popvale
