#pragma once
// The cell codes of level texts ("Tiles" and "Candidate"), written out as numbers so that a test pins the text
// format instead of repeating the reader's arithmetic: a colour bubble is its colour's number + 1, a blocker
// 40 + its kind, 0 an empty cell.

namespace Popvale::cells {

inline constexpr int kEmpty = 0;

inline constexpr int kBlack = 1;
inline constexpr int kBlue = 2;
inline constexpr int kBrown = 3;
inline constexpr int kGreen = 4;
inline constexpr int kOrange = 5;
inline constexpr int kPink = 6;
inline constexpr int kPurple = 7;
inline constexpr int kRed = 8;
inline constexpr int kWhite = 9;
inline constexpr int kYellow = 10;

inline constexpr int kStone = 40;
inline constexpr int kIron = 41;
inline constexpr int kVoid = 42;
inline constexpr int kSticky = 43;

}  // namespace Popvale::cells
