// Same-colour groups.
//
// The group search is a depth-first walk: at each bubble, its colour-bubble neighbours are looked at in neighbour
// order and the walk descends into each same-coloured one not matched yet, checked at the moment it is reached.
// A bubble joins the group on being entered, but only if it has at least one same-coloured neighbour. The walk
// keeps its own stack of frames instead of recursing, so a huge one-colour board cannot exhaust the call stack.

#include <array>

#include "board/bubble_set.h"
#include "board/bubbles/color_bubble.h"
#include "board/hex_neighbours.h"
#include "board/level_utils.h"

namespace Popvale {

namespace {

struct MatchFrame {
  ColorBubble* bubble = nullptr;
  std::array<ColorBubble*, 6> sameColour{};  // its same-coloured neighbours, in neighbour order
  int count = 0;
  int next = 0;
};

// The colour-bubble neighbours of `bubble` with its Type, in neighbour order (other kinds are skipped).
MatchFrame EnterFrame(const Level& level, ColorBubble* bubble) {
  MatchFrame frame;
  frame.bubble = bubble;
  std::array<Bubble*, 6> neighbours{};
  const int found = CollectNeighbours(level, bubble->Row, bubble->Column, neighbours);
  for (int i = 0; i < found; ++i) {
    auto* colour = BubbleAs<ColorBubble>(neighbours[size_t(i)]);
    if (colour != nullptr && colour->Type == bubble->Type) frame.sameColour[size_t(frame.count++)] = colour;
  }
  return frame;
}

class GroupWalk {
 public:
  GroupWalk(const Level& level, std::vector<Bubble*>& matched, BubbleSet& listed)
      : level_(level), matched_(matched), listed_(listed) {}

  void Run(ColorBubble* start) {
    Enter(start);
    while (!stack_.empty()) {
      MatchFrame& top = stack_.back();
      if (top.next == top.count) {
        stack_.pop_back();
        continue;
      }
      ColorBubble* candidate = top.sameColour[size_t(top.next++)];
      if (!listed_.Contains(candidate)) Enter(candidate);  // may reallocate the stack: `top` is not used after
    }
  }

 private:
  void Enter(ColorBubble* bubble) {
    MatchFrame frame = EnterFrame(level_, bubble);
    // A bubble without a same-coloured neighbour is not part of any group.
    if (frame.count == 0) return;
    if (listed_.Insert(bubble)) matched_.push_back(bubble);
    stack_.push_back(frame);
  }

  const Level& level_;
  std::vector<Bubble*>& matched_;
  BubbleSet& listed_;
  std::vector<MatchFrame> stack_;
};

}  // namespace

std::vector<Bubble*> LevelUtils::GetMatches(const Level& level, ColorBubble& colorBubble) {
  std::vector<Bubble*> matched;
  BubbleSet listed(32);
  GroupWalk(level, matched, listed).Run(&colorBubble);
  if (!listed.Contains(&colorBubble)) matched.push_back(&colorBubble);
  return matched;
}

std::vector<Bubble*> LevelUtils::GetMatches(const Level& level, int row, int column, ColorBubbleType type) {
  std::vector<Bubble*> matched;
  BubbleSet listed(32);
  std::array<Bubble*, 6> neighbours{};
  const int found = CollectNeighbours(level, row, column, neighbours);
  for (int i = 0; i < found; ++i) {
    auto* colour = BubbleAs<ColorBubble>(neighbours[size_t(i)]);
    if (colour != nullptr && colour->Type == type) GroupWalk(level, matched, listed).Run(colour);
  }
  return matched;
}

}  // namespace Popvale
