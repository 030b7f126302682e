#pragma once
// The booster reward animation of the level's HUD, as the booster shop asks for it: a bought or rewarded pack
// flies from a point of the screen to the booster's button. The HUD's animation manager implements it on the
// level's screen object; without one the shop asks nobody and nothing flies.

#include "board/bubble_types.h"
#include "platform/core/math.h"

namespace Popvale {

class PropsAnimation {
 public:
  virtual ~PropsAnimation() = default;
  // `number` boosters of `boosterBubbleType` fly from `origin` (a UI position) to `destination`.
  virtual void GetPropsAnim(PurchasableBoosterBubbleType boosterBubbleType, int number, engine::Vec2 origin,
                            engine::Vec3 destination) = 0;
};

}  // namespace Popvale
