#pragma once
// Keeps one level's GameState up to date from the collected events. It registers for the three event types when
// it is made and unregisters when it goes, so a finished level's counters never receive another level's events.

#include "board/level_info.h"
#include "rules/events/collected_events.h"
#include "game/event_manager.h"

namespace Popvale {

class GameStateCounter final : public IEventListener<BubblesCollectedEvent>,
                               public IEventListener<CollectablesCollectedEvent>,
                               public IEventListener<LeavesCollectedEvent> {
 public:
  GameStateCounter();
  // A copy counts on its own, from zero.
  GameStateCounter(const GameStateCounter&);
  GameStateCounter& operator=(const GameStateCounter&) = delete;
  ~GameStateCounter() override;

  GameState& State() { return state_; }
  const GameState& State() const { return state_; }
  // Score, every colour and collectable count and the leaves back to 0.
  void Reset() { state_ = GameState{}; }

  void HandleEvent(const BubblesCollectedEvent& evt) override;
  void HandleEvent(const CollectablesCollectedEvent& evt) override;
  void HandleEvent(const LeavesCollectedEvent& evt) override;

 private:
  void Register();
  GameState state_;
};

}  // namespace Popvale
