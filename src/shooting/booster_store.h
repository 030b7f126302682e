#pragma once
// The player's booster stocks and the booster shop, as the in-level booster buttons see them. The buttons sit
// below the progress store and the popups; the progression layer fills this port (progression/booster_shop_link.h)
// and hands it to the buttons' widget.

#include <functional>

#include "board/bubble_types.h"
#include "platform/core/math.h"

namespace Popvale {

class BoosterStore {
 public:
  // The owned count of a booster ("num_boosters_{type}"; 0 when none was ever owned).
  virtual int GetBoosterAmount(PurchasableBoosterBubbleType type) const = 0;
  // Stores the owned count of a booster.
  virtual void SetBoosterAmount(PurchasableBoosterBubbleType type, int amount) = 0;
  // Opens the shop of one booster over the level. buttonPosition is the button's centre in the UI root's design
  // pixels (where a bought pack flies to); buyCompleted runs after a purchase with coins.
  virtual void OpenBoosterShop(PurchasableBoosterBubbleType type, engine::Vec3 buttonPosition,
                               std::function<void()> buyCompleted) = 0;
  // `refresh` runs after every purchase or reward that may change a stock; the id given back unsubscribes.
  virtual int SubscribeStockChanges(std::function<void()> refresh) = 0;
  virtual void UnsubscribeStockChanges(int id) = 0;

 protected:
  ~BoosterStore() = default;
};

}  // namespace Popvale
