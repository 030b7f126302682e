/*
 * Sets the defaults a level starts from; the parser replaces the colours only when the level text
 * lists its own.
 */
#include "board/level_info.h"

namespace Popvale {

void LevelInfo::Initialize() {
  AvailableColors.clear();
  for (int i = 0; i < kColorBubbleTypeCount; ++i) AvailableColors.push_back(ColorBubbleType(i));
  IsSuperAimAvailable = true;
  IsRainbowBombAvailable = true;
  IsHorizontalBombAvailable = true;
  IsCircleBombAvailable = true;
  IsMissileBombAvailable = true;
}

}  // namespace Popvale
