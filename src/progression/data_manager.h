#pragma once
// The player's progress store: the typed front of the preference store for coins, lives, the selected level,
// stars, booster stocks, the sound and music switches, the language and the advert weighting. Every read and
// write goes straight to the engine's preference store (preference_keys.h names every key), which the engine
// saves at most once a frame, at the frame's end, and always at exit; the store's file is crash-safe.
//
// Created first of the persistent managers (Awake): it reads the stored language and installs its strings, and
// loads the game configuration.
//
// Values the store holds that the game could not have written are treated as absent: the key is written again
// with its default and one warning line names it (a date that is not "yyyy/MM/dd HH:mm:ss", a coin balance
// below 0). Coins are never stored below 0. Every count is changed with a saturating sum (board/int32_numbers.h),
// so a count at the 32-bit limit stays there; lives read outside 0 to MaxLives count as the nearer end.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "board/bubble_types.h"
#include "board/config/game_configuration.h"
#include "game/mono_single.h"
#include "progression/analytics_seam.h"
#include "progression/callback_list.h"
#include "progression/stored_dates.h"

namespace engine {
class PrefsStore;
class WallClock;
}  // namespace engine

namespace Popvale {

class InterstitialAds;

class DataManager : public engine::ComponentOf<DataManager, MonoSingle<DataManager>> {
 public:
  // The current interface language (a code of language_table.h).
  int language = 10;
  GameConfiguration gameConfig;
  int revivalCoinCost = 200;
  // Held in memory only; nothing in the game sets it.
  bool InfinityLive = false;
  // Told after every write of Coins; subscribers remove themselves with the id Add gave them.
  CallbackList<> OnCoinChanage;
  // Where SendPropGainMessage and the purchase events go.
  AnalyticsSeam Analytics;

  void Awake() override;

  bool SoundEnable() const;
  void SetSoundEnable(bool on);
  bool MusicEnabled() const;
  void SetMusicEnabled(bool on);

  // "num_lives" clamped to 0 through gameConfig.MaxLives.
  int Lives() const;
  void SetLives(int lives);

  // Reading stores InitialCoins first when the key is absent (or holds a negative balance, which is damage).
  int Coins();
  // Stores max(value, 0), then tells OnCoinChanage.
  void SetCoins(int value);
  // The reward of a level's first win: kFirstWinCoins more coins and the event "earn_virtual_currency".
  static constexpr int kFirstWinCoins = 50;
  void RewardFirstWin();

  // "last_selected_level"; reading stores 1 first when absent.
  int CurrentLevel();
  void SetCurrentLevel(int level);

  // "interstitial_ad_weight"; reading stores 0 first when absent.
  int InterstitialAdBaseWeight();

  // Rewarded adverts completed today, in memory only. Reading on a later local date than the count was made
  // gives 0 (the daily reset compares whole dates); writing assigns the value and dates it today.
  int ADRewardTime();
  void SetADRewardTime(int value);

  // The advertising manager that shows interstitials; nullptr: none is ever shown. The caller keeps it alive
  // while connected.
  void ConnectInterstitialAds(InterstitialAds* ads) { interstitialAds_ = ads; }
  // The weight a level exit adds to the interstitial pacing, by level number and the button that left the level
  // (restartbtn wins over the others): up to level 10 nothing; 11 to 40: 25 for a restart, 50 for next or return;
  // 41 and above: 50 and 100; no button: nothing.
  static float InterstitialWeightOf(int levelnum, bool isnextlevelbtn, bool returnlevelbtn, bool restartbtn);
  // Hands that weight to the advertising manager; when it shows an interstitial, the impression is reported
  // (SensersHelper::OnInterstitialShow with the scene id and name). CloseAction is the manager's to run.
  void InterstitialAdWeight(int levelnum, bool isnextlevelbtn, bool returnlevelbtn, bool restartbtn,
                            std::string_view interstitial_scene_id, std::string_view interstitial_scene_name,
                            std::function<void()> CloseAction);

  int GetBoosterCost(PurchasableBoosterBubbleType t) const;
  int GetBoosterAmountForConfig(PurchasableBoosterBubbleType t) const;
  static int GetBoosterGiveAmountForConfig(PurchasableBoosterBubbleType) { return 2; }
  bool IfHaveEnoughCoin(PurchasableBoosterBubbleType t) { return Coins() >= GetBoosterCost(t); }
  // -1 and no change when the coins do not suffice; else the boosters added (num -1: the configured amount).
  int BuyProps(PurchasableBoosterBubbleType t, int num);
  void AddProps(PurchasableBoosterBubbleType t, int num);
  int GetBoosterAmount(PurchasableBoosterBubbleType t) const;
  // Stores the owned count of a booster (the in-level buttons spend and return boosters through it); a negative
  // count is stored as 0.
  void SetBoosterAmount(PurchasableBoosterBubbleType t, int amount);
  bool BoosterIsUnlock(PurchasableBoosterBubbleType t) const;
  void SendPropGainMessage(PurchasableBoosterBubbleType t);

  bool IsFirstPlayForLevel(int n) const;
  int GetLevelStars(int n) const;
  // Stores the stars; the score is not stored. The caller decides when (the stored count never decreases).
  void PassLevel(int n, int stars, int score);

  // Checks the code against the supported languages first: an unsupported code changes nothing (neither the
  // store nor the current language) and returns false. A supported one is stored, and when it differs from the
  // current language (or appOpen) it becomes current and its string table is installed in the UI toolkit.
  bool SetLanguage(int code, bool appOpen);

  // The first-run bookkeeping of the dates: "first_open" is stored when absent, "open_date" when absent or of
  // another day of the month than today. A stored text that is not a date is treated as absent (rewritten, one line).
  void RecordOpenDates();
  // Whole hours from "first_open" to now (local times), or nullopt when there is no readable "first_open".
  std::optional<int64_t> HoursSinceFirstOpen();
  // The date under `key`, or nullopt when absent; a damaged text is deleted with one warning line.
  std::optional<CivilDateTime> ReadStoredDate(std::string_view key);
  // Stores the current local time under `key` in the date pattern.
  void StoreDateNow(std::string_view key);
  // The current local date and time of the engine's wall clock.
  CivilDateTime Now() const;

  engine::PrefsStore& Prefs() const;
  const engine::WallClock& Clock() const;

 private:
  int adRewardTime = 0;
  std::optional<CivilDateTime> adRewardDate;  // the local date adRewardTime counts
  InterstitialAds* interstitialAds_ = nullptr;
};

}  // namespace Popvale
