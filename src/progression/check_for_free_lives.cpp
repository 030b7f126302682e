/*
 * Refills lives by wall-clock time and tells subscribers about the countdown. The moment of the
 * next life is stored as an absolute time, so waiting also counts while the program is closed:
 * Awake leads through CheckLives, which reloads that time, to Advance, which credits what has
 * passed. Update then calls Advance while a countdown runs. Changes of the due time here are
 * written back at once, before subscribers are told.
 */
#include "progression/check_for_free_lives.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/core/wall_clock.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/world.h"
#include "progression/data_manager.h"
#include "progression/preference_keys.h"
#include "progression/stored_dates.h"

namespace Popvale {

namespace keys = prefs_keys;

DataManager& CheckForFreeLives::Store() const { return *Data; }
int CheckForFreeLives::MaxLives() const { return Data->gameConfig.MaxLives(); }
// At least one second, so a damaged configuration cannot make the refill loop endless.
int64_t CheckForFreeLives::TimeToNextLife() const { return std::max<int64_t>(Data->gameConfig.TimeToNextLife(), 1); }
int64_t CheckForFreeLives::NowSeconds() const { return Data->Clock().UnixSeconds(); }

void CheckForFreeLives::Awake() {
  // A store or coin system assigned beforehand is kept.
  if (Data == nullptr) Data = DataManager::Instance();
  if (Coins == nullptr) Coins = &ownCoins_;
  if (Data == nullptr) {
    engine::Log::Error("CheckForFreeLives: no DataManager exists; the lives timer stays idle");
    return;
  }
  // Without a stored count the player starts full; this must precede CheckLives, which compares
  // the count with the maximum.
  if (!Data->Prefs().HasKey(keys::kNumLives)) Data->SetLives(MaxLives());
  CheckLives();
}

void CheckForFreeLives::Update() {
  if (Data != nullptr && isRunningCountdown) Advance();
}

SubscriptionId CheckForFreeLives::Subscribe(UpdateCallback update, FinishCallback finish) {
  subscribers_.push_back({++lastId_, std::move(update), std::move(finish)});
  if (Data == nullptr) return lastId_;
  if (Data->Lives() < MaxLives()) {
    // Everyone is told, not just the new subscriber. The loop runs over a copy because a callback
    // may change the list.
    for (const Subscriber& s : std::vector<Subscriber>(subscribers_)) {
      if (s.update) s.update(RemainingSeconds(), Data->Lives());
    }
  } else {
    TellFinished();
  }
  return lastId_;
}

bool CheckForFreeLives::Unsubscribe(SubscriptionId id) {
  const auto it = std::find_if(subscribers_.begin(), subscribers_.end(), [id](const Subscriber& s) { return s.id == id; });
  if (it == subscribers_.end()) return false;
  subscribers_.erase(it);
  return true;
}

void CheckForFreeLives::TellUpdated(int64_t remaining) {
  lastTold_ = remaining;
  const int lives = Data->Lives();
  const std::vector<Subscriber> snapshot = subscribers_;
  for (const Subscriber& s : snapshot) {
    // The snapshot keeps the loop valid while callbacks edit the list; this test skips a
    // subscriber that an earlier callback removed.
    const bool still = std::any_of(subscribers_.begin(), subscribers_.end(), [&](const Subscriber& c) { return c.id == s.id; });
    if (still && s.update) s.update(remaining, lives);
  }
}

void CheckForFreeLives::TellFinished() {
  const int lives = Data->Lives();
  const std::vector<Subscriber> snapshot = subscribers_;
  for (const Subscriber& s : snapshot) {
    const bool still = std::any_of(subscribers_.begin(), subscribers_.end(), [&](const Subscriber& c) { return c.id == s.id; });
    if (still && s.finish) s.finish(lives);
  }
}

int64_t CheckForFreeLives::RemainingSeconds() const {
  if (!isRunningCountdown || Data == nullptr) return 0;
  // The upper limit matters when the clock was set back and Advance has not yet corrected the due
  // time.
  return std::clamp<int64_t>(due_ - NowSeconds(), 0, TimeToNextLife());
}

void CheckForFreeLives::WriteDue() { Data->Prefs().SetString(keys::kNextLifeTime, FormatBinaryLocalDate(due_)); }

void CheckForFreeLives::CheckLives() {
  // Cleared first, so that full lives or a missing store leave the timer idle.
  isRunningCountdown = false;
  if (Data == nullptr || Data->Lives() >= MaxLives()) return;
  engine::PrefsStore& prefs = Data->Prefs();
  std::optional<int64_t> due;
  if (prefs.HasKey(keys::kNextLifeTime)) {
    due = ParseBinaryLocalDate(prefs.GetString(keys::kNextLifeTime));
    if (!due) {
      engine::Log::Warning("progress: \"next_life_time\" holds no decimal 64-bit date; starting a full countdown");
    }
  }
  if (!due) {
    StartCountdown(TimeToNextLife());
    return;
  }
  due_ = *due;
  isRunningCountdown = true;
  // No remaining time equals this value, so the Advance below reports even if nothing is gained.
  lastTold_ = std::numeric_limits<int64_t>::min();
  Advance();
}

void CheckForFreeLives::Advance() {
  const int64_t now = NowSeconds();
  const int64_t interval = TimeToNextLife();
  if (due_ - now > interval) {
    // The clock went backwards (or the save came from the future): no life from that, one full interval at most.
    due_ = now + interval;
    WriteDue();
  }
  if (due_ <= now) {
    // A due time equal to now earns one life. With an interval of 1800, due 1000 and now 4700, the
    // gain is 3; the due time moves to 6400 and 1700 seconds remain, so the part already waited is
    // kept.
    const int64_t gained = (now - due_) / interval + 1;
    const int max = MaxLives();
    const int lives = Data->Lives();
    // Added in 64 bits and capped before narrowing, since a long absence can give a huge gain. The
    // outer maximum on the next line keeps a count already above the limit.
    const int64_t total = std::min<int64_t>(int64_t(std::max(lives, 0)) + gained, max);
    Data->SetLives(std::max(lives, int(total)));
    due_ += gained * interval;
    WriteDue();
    if (Data->Lives() >= max) {
      isRunningCountdown = false;
      TellFinished();
      return;
    }
    TellUpdated(due_ - now);
    return;
  }
  // Update may come many times a second; subscribers hear only when the whole seconds change.
  if (due_ - now != lastTold_) TellUpdated(due_ - now);
}

void CheckForFreeLives::StartCountdown(int64_t seconds) {
  due_ = NowSeconds() + seconds;
  WriteDue();
  isRunningCountdown = true;
  TellUpdated(std::max<int64_t>(seconds, 0));
}

void CheckForFreeLives::StopCountdown() {
  // The stored due time stays behind. CheckLives does not read it while lives are full, and
  // StartCountdown overwrites it.
  isRunningCountdown = false;
  TellFinished();
}

void CheckForFreeLives::AddLife() {
  LivesSystem::AddLife(Store(), Data->gameConfig);
  if (Data->Lives() >= MaxLives()) {
    StopCountdown();
  } else if (!isRunningCountdown) {
    StartCountdown(TimeToNextLife());
  }
}

void CheckForFreeLives::RemoveLife() {
  if (Data == nullptr) return;
  LivesSystem::RemoveLife(Store());
  // A countdown already running is kept, so losing another life does not delay the next one.
  if (Data->Lives() < MaxLives() && !isRunningCountdown) StartCountdown(TimeToNextLife());
}

void CheckForFreeLives::RefillLives() {
  if (Data == nullptr) return;
  LivesSystem::Refill(Store(), Data->gameConfig);
  Coins->SpendCoins(Store(), Data->gameConfig.ExtraBubblesCost());
  StopCountdown();
}

void CheckForFreeLives::OnApplicationQuit() {
  // Quitting while a "GameScreen" object exists costs a life. If that starts a countdown, its due
  // time is stored and the wait goes on after the exit.
  if (GetGameObject()->GetWorld().Find("GameScreen") != nullptr) RemoveLife();
}

}  // namespace Popvale
