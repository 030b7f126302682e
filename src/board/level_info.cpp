/*
 * Writes the level counters as one text and fills in a level's default colours and boosters. Both
 * walk the kinds by casting 0 up to the count, so the enumerations must stay gapless from 0.
 */
#include "board/level_info.h"

namespace Popvale {

std::string GameState::ToString() const {
  std::string text =
      "Score:[" + std::to_string(Score) + "]CollectedLeaves:[" + std::to_string(CollectedLeaves) + "]ExplodedBubbles:[";
  for (int i = 0; i < kColorBubbleTypeCount; ++i) {
    text += std::string(Popvale::ToString(ColorBubbleType(i))) + "-" + std::to_string(ExplodedBubbles[i]);
  }
  text += "]\nCollectedCollectables:[";
  for (int i = 0; i < kCollectableBubbleTypeCount; ++i) {
    text += std::string(Popvale::ToString(CollectableBubbleType(i))) + "-" + std::to_string(CollectedCollectables[i]);
  }
  text += "]\n";
  return text;
}

void LevelInfo::Initialize() {
  // Cleared first so that a second call does not list every colour twice.
  AvailableColors.clear();
  for (int i = 0; i < kColorBubbleTypeCount; ++i) AvailableColors.push_back(ColorBubbleType(i));
  IsSuperAimAvailable = true;
  IsRainbowBombAvailable = true;
  IsHorizontalBombAvailable = true;
  IsCircleBombAvailable = true;
  IsMissileBombAvailable = true;
}

}  // namespace Popvale
