/*
 * Turns typed calls about the player's progress into reads and writes of keyed preferences,
 * fetching the store from the engine on each call; of the stored values only the current language
 * is also held in memory. Awake must run first, because the lives limit, the initial coins and the
 * booster prices and amounts all come from the configuration it loads. The presence of a key
 * carries meaning of its own: an absent one stands for a first use, a locked booster or a level
 * without a stored result. Purchases and rewards change the coins through SetCoins, so its
 * subscribers hear of them.
 */
#include "progression/data_manager.h"

#include <algorithm>
#include <memory>

#include "board/int32_numbers.h"
#include "platform/core/log.h"
#include "platform/core/wall_clock.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/ui_packages.h"
#include "platform/ui/ui_string_table.h"
#include "progression/language_table.h"
#include "progression/popups/interface_language.h"
#include "progression/preference_keys.h"
#include "services/ads/interstitial_ads.h"
#include "services/analytics/sensers_helper.h"

namespace Popvale {

namespace keys = prefs_keys;

namespace {
// The key is built from the enumerator's number, so renumbering the enum would attach saved stocks
// to other boosters.
std::string BoosterKey(PurchasableBoosterBubbleType t) { return keys::NumBoostersKey(int(t)); }
}  // namespace

engine::PrefsStore& DataManager::Prefs() const { return GetEngine().Prefs(); }
const engine::WallClock& DataManager::Clock() const { return GetEngine().GetWallClock(); }

void DataManager::Awake() {
  MonoSingle<DataManager>::Awake();
  const int stored = Prefs().GetInt(keys::kLanguage, kEnglishLanguageCode);
  if (FindLanguage(stored) == nullptr) {
    engine::Log::Warning("progress: \"language\" holds " + std::to_string(stored) +
                         ", which is no supported language; using English and storing it");
    Prefs().SetInt(keys::kLanguage, kEnglishLanguageCode);
  }
  // Set before the lookup below, which dereferences its result: from here on the code is certain
  // to be a supported one.
  language = FindLanguage(stored) != nullptr ? stored : kEnglishLanguageCode;
  engine::Log::Debug(std::string(FindLanguage(language)->displayName));
  // The field already equals the code here, so without appOpen = true SetLanguage would return
  // early and no string table would be installed.
  SetLanguage(language, true);
  gameConfig = GameConfiguration::Load();
  // Called for its side effect alone: the read stores 0 when the key is absent.
  InterstitialAdBaseWeight();
}

bool DataManager::SoundEnable() const { return Prefs().GetInt(keys::kSoundEnabled) == 1; }
void DataManager::SetSoundEnable(bool on) { Prefs().SetInt(keys::kSoundEnabled, on ? 1 : 0); }
bool DataManager::MusicEnabled() const { return Prefs().GetInt(keys::kMusicEnabled) == 1; }
void DataManager::SetMusicEnabled(bool on) { Prefs().SetInt(keys::kMusicEnabled, on ? 1 : 0); }

int DataManager::Lives() const {
  // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
  // its bounds cross. With a maximum of 5, a stored 9 reads as 5 and a stored -2 as 0; the stored
  // number itself stays as it was.
  return std::clamp(Prefs().GetInt(keys::kNumLives), 0, std::max(gameConfig.MaxLives(), 0));
}
void DataManager::SetLives(int lives) { Prefs().SetInt(keys::kNumLives, lives); }

int DataManager::Coins() {
  engine::PrefsStore& prefs = Prefs();
  // An absent key is the normal first use and passes silently; only a negative balance that is
  // really there earns the warning.
  if (!prefs.HasKey(keys::kNumCoins) || prefs.GetInt(keys::kNumCoins, -1) < 0) {
    if (prefs.HasKey(keys::kNumCoins)) {
      engine::Log::Warning("progress: \"num_coins\" holds no balance the game writes; storing the initial coins");
    }
    // Written directly and not through SetCoins, so that merely reading the balance never calls
    // the subscribers.
    prefs.SetInt(keys::kNumCoins, gameConfig.InitialCoins());
  }
  return prefs.GetInt(keys::kNumCoins);
}

void DataManager::SetCoins(int value) {
  Prefs().SetInt(keys::kNumCoins, value < 0 ? 0 : value);
  // Comes after the write, so a subscriber that reads Coins() gets the new balance. It fires even
  // when the value is unchanged.
  OnCoinChanage.Invoke();
}

int DataManager::CurrentLevel() {
  if (!Prefs().HasKey(keys::kLastSelectedLevel)) Prefs().SetInt(keys::kLastSelectedLevel, 1);
  return Prefs().GetInt(keys::kLastSelectedLevel);
}
void DataManager::SetCurrentLevel(int level) { Prefs().SetInt(keys::kLastSelectedLevel, level); }

int DataManager::InterstitialAdBaseWeight() {
  if (!Prefs().HasKey(keys::kInterstitialAdWeight)) Prefs().SetInt(keys::kInterstitialAdWeight, 0);
  return Prefs().GetInt(keys::kInterstitialAdWeight);
}

// The daily reset happens lazily, on the first read under another date: a count of 3 set on Monday
// reads as 0 on Tuesday.
int DataManager::ADRewardTime() {
  if (adRewardDate && !adRewardDate->SameDate(Now())) {
    adRewardTime = 0;
    adRewardDate.reset();
  }
  return adRewardTime;
}

// Whatever is passed counts as today's, so an increment should start from ADRewardTime(), which
// drops an older day's count first.
void DataManager::SetADRewardTime(int value) {
  adRewardTime = value;
  adRewardDate = Now();
}

int DataManager::GetBoosterCost(PurchasableBoosterBubbleType t) const {
  switch (t) {
    case PurchasableBoosterBubbleType::SuperAim: return gameConfig.SuperAimBoosterPrice();
    case PurchasableBoosterBubbleType::RainbowBubble: return gameConfig.RainbowBubbleBoosterPrice();
    case PurchasableBoosterBubbleType::HorizontalBomb: return gameConfig.HorizontalBombBoosterPrice();
    case PurchasableBoosterBubbleType::Missile: return gameConfig.MissileBombBoosterPrice();
    default: return gameConfig.CircleBombBoosterPrice();
  }
}

int DataManager::GetBoosterAmountForConfig(PurchasableBoosterBubbleType t) const {
  switch (t) {
    case PurchasableBoosterBubbleType::SuperAim: return gameConfig.SuperAimBoosterAmount();
    case PurchasableBoosterBubbleType::RainbowBubble: return gameConfig.RainbowBubbleBoosterAmount();
    case PurchasableBoosterBubbleType::HorizontalBomb: return gameConfig.HorizontalBombBoosterAmount();
    case PurchasableBoosterBubbleType::Missile: return gameConfig.MissileBombBoosterAmount();
    default: return gameConfig.CircleBombBoosterAmount();
  }
}

void DataManager::RewardFirstWin() {
  SetCoins(SaturatingAdd(Coins(), kFirstWinCoins));
  Analytics.SendMessage("earn_virtual_currency");
}

// The price is for the purchase as a whole and does not grow with num. With 100 coins and a cost
// of 120 it returns -1 before any event, payment or stock change.
int DataManager::BuyProps(PurchasableBoosterBubbleType t, int num) {
  const int cost = GetBoosterCost(t);
  if (Coins() < cost) return -1;
  SendPropGainMessage(t);
  SetCoins(SaturatingSubtract(Coins(), cost));
  Analytics.SendMessage("spend_virtual_currency");
  if (num == -1) num = GetBoosterAmountForConfig(t);
  AddProps(t, num);
  return num;
}

// Writing the stock also creates its key, which is what unlocks the booster for BoosterIsUnlock.
void DataManager::AddProps(PurchasableBoosterBubbleType t, int num) {
  const std::string key = BoosterKey(t);
  Prefs().SetInt(key, SaturatingAdd(Prefs().GetInt(key), num));
}

int DataManager::GetBoosterAmount(PurchasableBoosterBubbleType t) const { return Prefs().GetInt(BoosterKey(t)); }
void DataManager::SetBoosterAmount(PurchasableBoosterBubbleType t, int amount) {
  Prefs().SetInt(BoosterKey(t), amount < 0 ? 0 : amount);
}
// Tests the key and not the amount, so a booster spent down to 0 stays unlocked.
bool DataManager::BoosterIsUnlock(PurchasableBoosterBubbleType t) const { return Prefs().HasKey(BoosterKey(t)); }

void DataManager::SendPropGainMessage(PurchasableBoosterBubbleType t) {
  switch (t) {
    case PurchasableBoosterBubbleType::RainbowBubble: Analytics.SendMessage("propgain_Windmill"); break;
    case PurchasableBoosterBubbleType::HorizontalBomb: Analytics.SendMessage("propgain_HorizontalBomb"); break;
    case PurchasableBoosterBubbleType::CircleBomb: Analytics.SendMessage("propgain_BigBomb"); break;
    case PurchasableBoosterBubbleType::Missile: Analytics.SendMessage("propgain_Missile"); break;
    // SuperAim ends here: gaining it sends no event.
    default: break;
  }
}

float DataManager::InterstitialWeightOf(int levelnum, bool isnextlevelbtn, bool returnlevelbtn, bool restartbtn) {
  if (levelnum <= 10) return 0.0f;
  const bool late = levelnum > 40;
  if (restartbtn) return late ? 50.0f : 25.0f;
  if (isnextlevelbtn || returnlevelbtn) return late ? 100.0f : 50.0f;
  return 0.0f;
}

void DataManager::InterstitialAdWeight(int levelnum, bool isnextlevelbtn, bool returnlevelbtn, bool restartbtn,
                                       std::string_view interstitial_scene_id, std::string_view interstitial_scene_name,
                                       std::function<void()> CloseAction) {
  // With no manager connected, CloseAction is dropped without being run, so a caller cannot count
  // on it to continue.
  if (interstitialAds_ == nullptr) return;
  const float addWeight = InterstitialWeightOf(levelnum, isnextlevelbtn, returnlevelbtn, restartbtn);
  if (interstitialAds_->ShowInterstitialAd(addWeight, interstitial_scene_id, interstitial_scene_name,
                                           std::move(CloseAction))) {
    SensersHelper::Instance(GetGameObject()->GetWorld())
        ->OnInterstitialShow(interstitial_scene_id, interstitial_scene_name);
  }
}

// Stays true until PassLevel stores a result for the level; a stored 0 stars already makes it
// false.
bool DataManager::IsFirstPlayForLevel(int n) const { return !Prefs().HasKey(keys::LevelStarsKey(n)); }
int DataManager::GetLevelStars(int n) const { return Prefs().GetInt(keys::LevelStarsKey(n)); }
void DataManager::PassLevel(int n, int stars, int /*score*/) { Prefs().SetInt(keys::LevelStarsKey(n), stars); }

bool DataManager::SetLanguage(int code, bool appOpen) {
  const Language* entry = FindLanguage(code);
  if (entry == nullptr) {
    engine::Log::Debug("SetLanguage refused: " + std::to_string(code) + " is no supported language");
    return false;
  }
  Prefs().SetInt(keys::kLanguage, code);
  // The same language again needs no new string table; the store was still written above.
  if (!appOpen && code == language) return true;
  language = code;
  InstallStringTable(GetEngine(), *entry);
  engine::Log::Debug("SetLanguage : " + std::string(entry->displayName));
  return true;
}

CivilDateTime DataManager::Now() const {
  const int64_t now = Clock().UnixSeconds();
  // The offset is asked for this very instant, as it can differ between dates, for example with
  // daylight saving.
  return LocalDateTime(now, Clock().UtcOffsetSeconds(now));
}

std::optional<CivilDateTime> DataManager::ReadStoredDate(std::string_view key) {
  if (!Prefs().HasKey(key)) return std::nullopt;
  const std::optional<CivilDateTime> date = ParseStoredDate(Prefs().GetString(key));
  if (!date) {
    engine::Log::Warning("progress: \"" + std::string(key) +
                         "\" holds no date in the pattern yyyy/MM/dd HH:mm:ss; treating it as absent");
    // Deleting the damaged text makes later reads find the key absent, so the warning is not
    // repeated.
    Prefs().DeleteKey(key);
  }
  return date;
}

void DataManager::StoreDateNow(std::string_view key) { Prefs().SetString(key, FormatStoredDate(Now())); }

void DataManager::RecordOpenDates() {
  // ReadStoredDate gives nullopt for absent and damaged texts alike, so one test covers both. A
  // readable first date is never overwritten.
  if (!ReadStoredDate(keys::kFirstOpen)) StoreDateNow(keys::kFirstOpen);
  const std::optional<CivilDateTime> openDate = ReadStoredDate(keys::kOpenDate);
  // Only the day of the month is compared, so the same day of the next month keeps the stored date.
  if (!openDate || openDate->day != Now().day) StoreDateNow(keys::kOpenDate);
}

std::optional<int64_t> DataManager::HoursSinceFirstOpen() {
  const std::optional<CivilDateTime> firstOpen = ReadStoredDate(keys::kFirstOpen);
  if (!firstOpen) return std::nullopt;
  // Integer division drops the part hour: 5400 seconds give 1. A clock set back to before the
  // first opening can make the result negative.
  return (Now().SecondsSinceEpoch() - firstOpen->SecondsSinceEpoch()) / 3600;
}

}  // namespace Popvale
