/*
 * Changes to lives and coins read the stored count, work out a bounded result and write it back
 * through DataManager. The steps up and down saturate, so the clamp that follows sees no wrapped
 * value.
 */
#include "progression/lives_system.h"

#include <algorithm>

#include "board/config/game_configuration.h"
#include "board/int32_numbers.h"
#include "platform/prefs/prefs_store.h"
#include "progression/data_manager.h"
#include "progression/preference_keys.h"

namespace Popvale {

// With a maximum of 5, 4 lives become 5 and 5 stay 5; a count above the maximum is cut to it.
void LivesSystem::AddLife(DataManager& data, const GameConfiguration& config) {
  data.SetLives(std::min(SaturatingAdd(data.Lives(), 1), config.MaxLives()));
}

void LivesSystem::RemoveLife(DataManager& data) { data.SetLives(std::max(SaturatingSubtract(data.Lives(), 1), 0)); }

void LivesSystem::Refill(DataManager& data, const GameConfiguration& config) { data.SetLives(config.MaxLives()); }

void CoinsSystem::SpendCoins(DataManager& data, int amount) {
  // Spending 50 from a balance of 30 leaves 0 and is not refused, so a caller that must refuse has
  // to compare the balance first.
  const int balance = std::max(SaturatingSubtract(data.Coins(), amount), 0);
  data.SetCoins(balance);
  onCoinsUpdated.Invoke(balance);
}

void CoinsSystem::BuyCoins(DataManager& data, int amount) {
  const int balance = SaturatingAdd(data.Coins(), amount);
  data.Prefs().SetInt(prefs_keys::kNumCoins, balance);
  onCoinsUpdated.Invoke(balance);
}

}  // namespace Popvale
