/*
 * Gathers problems in the numbers of a parsed level. The checks are independent and add to one
 * list, so a level can report bad star scores and an impossible goal together; an empty list means
 * neither was found.
 */
#include "board/level_checks.h"

#include "board/level_info.h"

namespace Popvale {

std::vector<std::string> LevelContentProblems(const LevelJsonInfo& level) {
  std::vector<std::string> problems;
  const int32_t stars[] = {level.Star1Score, level.Star2Score, level.Star3Score};
  if (!(stars[0] >= 1 && stars[0] < stars[1] && stars[1] < stars[2])) {
    problems.push_back(
        "the star scores must be positive and ascending (1 <= \"Star1Score\" < \"Star2Score\" < "
        "\"Star3Score\"), but they are " +
        std::to_string(stars[0]) + ", " + std::to_string(stars[1]) + " and " + std::to_string(stars[2]));
  }
  for (const LevelGoalPtr& goal : level.Goals) {
    const auto* leaves = dynamic_cast<const CollectLeavesGoal*>(goal.get());
    // Other goal kinds give null from the cast and are passed over. With 10 columns, 10 leaves are
    // accepted and 11 are reported.
    if (leaves != nullptr && leaves->Amount > level.Columns) {
      problems.push_back("the goal \"" + leaves->ToString() + "\" cannot be met: the leaves hang one per cell of the " +
                         "top row, so a board of " + std::to_string(level.Columns) + " columns has at most " +
                         std::to_string(level.Columns));
    }
  }
  return problems;
}

}  // namespace Popvale
