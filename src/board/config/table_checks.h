#pragma once
// What `validate` checks in the configuration tables beyond their JSON shape: the contents the game needs to use
// them. A table that did not load is reported by the loader (table_lib.h) and has no contents to check here.
//
//   every table          a row key (the first column) that is an empty text
//   BubbleColor, BubbleExt, UnofficialMultisource
//                        no rows at all ("[]" or "{}"): the game looks colours, bubble kinds and shop texts up in them
//   BubbleColor          a "color" that is not "#RRGGBB" (six hex digits)
//   Const                a count member ("maxHeath", "recoverHeathTime", ...) whose v is not a whole number in its
//                        range (lives, coins and seconds are never negative; the lives a player can have and the
//                        refill time are at least 1), and "initialHeath" or "maxHeath" above "limitHeath", or
//                        "initialGold" above "maxGold"
//
// Each kind of fault gives one line, with the number of rows it hits and the first few of them, so a table of
// thousands of bad rows gives a few lines, not thousands.

#include <string>
#include <string_view>
#include <vector>

namespace Popvale {

// The problems of the loaded table of this name ("Booster", "Const", ...), one line each, without the file name.
// Loads the table through its instance when it is not loaded yet.
std::vector<std::string> TableContentProblems(std::string_view table);

}  // namespace Popvale
