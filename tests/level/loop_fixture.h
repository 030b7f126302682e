#pragma once
// A level text of the phase-machine tests: a shot that drops an island.

#include <string>

#include "support/cell_codes.h"
#include "support/level_text.h"

namespace Popvale::loop_test {

// A blue top row, a red row under it and four blue bubbles hanging from the red row's left end. A red shot at
// kIslandAimDegrees lands beside the red row's right end, blows the row up and drops the four blue bubbles.
inline constexpr float kIslandAimDegrees = 70.0f;
inline std::string IslandLevel() {
  const int R = cells::kRed;
  const int B = cells::kBlue;
  return support::LevelText(10, {{B, B, B, B, B, B, B, B, B, B}, {R, R, R, R, R, R, R, R, R}, {B, B, B, B}}, 10,
                            "8,8,8,8,8,8,8,8,8,8");
}

}  // namespace Popvale::loop_test
