#pragma once
// The arithmetic on the stored lives and coins that the lives timer and the popups share. Neither keeps state of
// its own beyond the coin subscribers: the counts live in the progress store.

#include "progression/callback_list.h"

namespace Popvale {

class DataManager;
class GameConfiguration;

class LivesSystem {
 public:
  // "num_lives" = min(lives + 1, MaxLives).
  static void AddLife(DataManager& data, const GameConfiguration& config);
  // "num_lives" = max(lives - 1, 0).
  static void RemoveLife(DataManager& data);
  // "num_lives" = MaxLives.
  static void Refill(DataManager& data, const GameConfiguration& config);
};

class CoinsSystem {
 public:
  // Told with the new balance after every change made here.
  CallbackList<int> onCoinsUpdated;

  // New balance max(balance - amount, 0), written through DataManager::SetCoins (its subscribers are told).
  void SpendCoins(DataManager& data, int amount);
  // Balance + amount (saturating), written directly (DataManager's coin subscribers are not told).
  void BuyCoins(DataManager& data, int amount);
};

}  // namespace Popvale
