#pragma once
// What `validate` checks in a level that loaded (level_parser.h refuses the levels the game cannot build at all):
// the numbers a level can be parsed with but never played to its end with.
//
//   - the star scores must be positive and strictly ascending: 1 <= Star1Score < Star2Score < Star3Score (a star
//     is earned by reaching its score, so a score of 0 or below would be earned by any play, and a score not above
//     the one before it gives no star of its own);
//   - a leaves goal ("0,N") can ask for at most one leaf per cell of the top row, which is where the leaves hang:
//     N <= Columns. A collectables goal is checked against the board by validate itself.

#include <string>
#include <vector>

namespace Popvale {

struct LevelJsonInfo;

// One line per problem, without the level's name.
std::vector<std::string> LevelContentProblems(const LevelJsonInfo& level);

}  // namespace Popvale
