#pragma once
// The lives timer: keeps "num_lives" and the due time of the next life ("next_life_time") consistent with the
// wall clock, also across program restarts, and tells its subscribers the remaining time and the life count.
//
// The stored due time is the one truth. Each frame while lives are missing, remaining = due - now; at remaining
// <= 0 a life is added and the next due time becomes due + TimeToNextLife, so a countdown never drifts with the
// frame rate, one started at 0 s gives its life on the next frame, and a due time many intervals in the past
// gives one life per interval (up to MaxLives) at once. A wall clock set backwards never gives a life: a due time
// more than one TimeToNextLife ahead is brought back to now + TimeToNextLife. With lives missing and no readable
// due time (absent, or a text that is not a decimal 64-bit binary date: one warning line) a full countdown
// starts and is stored.
//
// Subscribers: onCountdownUpdated (remaining seconds, lives) when a countdown starts, each time the remaining
// whole seconds change and when a life comes while lives are still missing; onCountdownFinished (lives) when
// lives become full or the countdown is stopped. Subscribe returns the id that Unsubscribe takes; a subscriber
// must unsubscribe before it goes away.

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "platform/scene/component.h"
#include "progression/callback_list.h"
#include "progression/lives_system.h"

namespace Popvale {

class DataManager;

class CheckForFreeLives : public engine::ComponentOf<CheckForFreeLives> {
 public:
  using UpdateCallback = std::function<void(int64_t remainingSeconds, int lives)>;
  using FinishCallback = std::function<void(int lives)>;

  // The progress store; nullptr: DataManager::Instance() when created.
  DataManager* Data = nullptr;
  // The coin arithmetic RefillLives spends through; nullptr: the timer's own.
  CoinsSystem* Coins = nullptr;

  void Awake() override;
  void Update() override;

  // Adds both callbacks; then tells every subscriber at once: updated (remaining, lives) while lives are
  // missing, else finished (lives).
  SubscriptionId Subscribe(UpdateCallback update, FinishCallback finish);
  // False when the id is not subscribed (already removed, or never was).
  bool Unsubscribe(SubscriptionId id);
  size_t SubscriberCount() const { return subscribers_.size(); }

  // A level lost or given up: one life less (never below 0); the countdown starts when lives are below the
  // maximum and none runs.
  void RemoveLife();
  // All lives back, ExtraBubblesCost coins spent (clamped at 0), the countdown stopped.
  void RefillLives();
  // Reads the stored lives and due time against the clock (at creation and when the application resumes).
  void CheckLives();
  // A countdown of `seconds` from now, stored as the due time.
  void StartCountdown(int64_t seconds);
  void StopCountdown();
  void AddLife();
  // The game is closing: a level being played (an object "GameScreen" exists) costs a life.
  void OnApplicationQuit();

  bool IsRunningCountdown() const { return isRunningCountdown; }
  // Whole seconds to the next life while a countdown runs, else 0.
  int64_t RemainingSeconds() const;

 private:
  struct Subscriber {
    SubscriptionId id = kNoSubscription;
    UpdateCallback update;
    FinishCallback finish;
  };

  DataManager& Store() const;
  int MaxLives() const;
  int64_t TimeToNextLife() const;
  int64_t NowSeconds() const;
  void WriteDue();
  // One frame's step: the clock against the due time.
  void Advance();
  void TellUpdated(int64_t remaining);
  void TellFinished();

  bool isRunningCountdown = false;
  int64_t due_ = 0;  // Unix seconds of the next life while a countdown runs
  int64_t lastTold_ = std::numeric_limits<int64_t>::min();
  CoinsSystem ownCoins_;
  std::vector<Subscriber> subscribers_;
  SubscriptionId lastId_ = kNoSubscription;
};

}  // namespace Popvale
