// The goals a level can set: when each is met, and how each reads.

#include <cctype>
#include <string>

#include "board/level_info.h"

namespace Popvale {

namespace {

// A counter by enumeration value; a value with no counter (a goal built by hand with a bad type) counts 0.
template <typename Counts, typename Enum>
int32_t CountOf(const Counts& counts, Enum type) {
  const auto index = int64_t(type);
  return index >= 0 && index < int64_t(counts.size()) ? counts[size_t(index)] : 0;
}

std::string LowerCase(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::string CollectText(int32_t amount, std::string_view name) {
  return "Collect " + std::to_string(amount) + " " + LowerCase(name) + " bubbles";
}

}  // namespace

bool CollectBubblesGoal::IsComplete(const GameState& state) const {
  return CountOf(state.ExplodedBubbles, Type) >= Amount;
}
std::string CollectBubblesGoal::ToString() const { return CollectText(Amount, Popvale::ToString(Type)); }

bool CollectRandomBubblesGoal::IsComplete(const GameState& state) const {
  return CountOf(state.ExplodedBubbles, ConcreteType) >= Amount;
}
std::string CollectRandomBubblesGoal::ToString() const { return CollectText(Amount, Popvale::ToString(Type)); }

bool CollectCollectablesGoal::IsComplete(const GameState& state) const {
  return CountOf(state.CollectedCollectables, Type) >= Amount;
}
std::string CollectCollectablesGoal::ToString() const { return "Collect " + std::to_string(Amount) + " collectables"; }

bool CollectLeavesGoal::IsComplete(const GameState& state) const { return state.CollectedLeaves >= Amount; }
std::string CollectLeavesGoal::ToString() const { return "Collect " + std::to_string(Amount) + " leaves"; }

}  // namespace Popvale
