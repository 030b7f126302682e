/*
 * Adds up the bubbles, collectables and leaves reported by collection events. Each counter
 * registers itself when constructed and unregisters when destroyed, so it counts exactly while it
 * exists.
 */
#include "rules/game_state_counter.h"

namespace Popvale {

GameStateCounter::GameStateCounter() { Register(); }

// Listeners are registered by address, so a copy needs its own registration. The source's totals
// are not taken over.
GameStateCounter::GameStateCounter(const GameStateCounter&)
    : IBaseEventListener(),
      IEventListener<BubblesCollectedEvent>(),
      IEventListener<CollectablesCollectedEvent>(),
      IEventListener<LeavesCollectedEvent>() {
  Register();
}

GameStateCounter::~GameStateCounter() {
  EventManager::UnregisterListener<BubblesCollectedEvent>(this);
  EventManager::UnregisterListener<CollectablesCollectedEvent>(this);
  EventManager::UnregisterListener<LeavesCollectedEvent>(this);
}

void GameStateCounter::Register() {
  EventManager::RegisterListener<BubblesCollectedEvent>(this);
  EventManager::RegisterListener<CollectablesCollectedEvent>(this);
  EventManager::RegisterListener<LeavesCollectedEvent>(this);
}

void GameStateCounter::HandleEvent(const BubblesCollectedEvent& evt) {
  // A type outside the array is ignored; a negative one would wrap to a huge index and fail the
  // same test.
  const size_t index = size_t(evt.Type);
  if (index < state_.ExplodedBubbles.size()) state_.ExplodedBubbles[index] += evt.Amount;
}

void GameStateCounter::HandleEvent(const CollectablesCollectedEvent& evt) {
  const size_t index = size_t(evt.Type);
  if (index < state_.CollectedCollectables.size()) state_.CollectedCollectables[index] += evt.Amount;
}

void GameStateCounter::HandleEvent(const LeavesCollectedEvent& evt) { state_.CollectedLeaves += evt.Amount; }

}  // namespace Popvale
