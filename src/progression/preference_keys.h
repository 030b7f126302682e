#pragma once
// Every preference key the game uses, in one table: its exact name, its type, what an absent key reads as and who
// writes it. Code that reads or writes a key names it through these constants; the three patterns take a number
// in plain decimal. The lower layers that write keys themselves (the board, the rules, the level) keep their own
// constants, which preference_keys.cpp checks against these at compile time.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Popvale::prefs_keys {

inline constexpr std::string_view kSoundEnabled = "sound_enabled";
inline constexpr std::string_view kMusicEnabled = "music_enabled";
inline constexpr std::string_view kNumLives = "num_lives";
inline constexpr std::string_view kNextLifeTime = "next_life_time";
inline constexpr std::string_view kNumCoins = "num_coins";
inline constexpr std::string_view kLastSelectedLevel = "last_selected_level";
inline constexpr std::string_view kNextLevel = "next_level";
inline constexpr std::string_view kUnlockedNextLevel = "unlocked_next_level";
inline constexpr std::string_view kLevelStarsPrefix = "level_stars_";      // + level number
inline constexpr std::string_view kNumBoostersPrefix = "num_boosters_";    // + PurchasableBoosterBubbleType value
inline constexpr std::string_view kLanguage = "language";
inline constexpr std::string_view kInterstitialAdWeight = "interstitial_ad_weight";
inline constexpr std::string_view kFirstOpen = "first_open";
inline constexpr std::string_view kOpenDate = "open_date";
inline constexpr std::string_view kOpenAfter24Hours = "open_after_24hours";
inline constexpr std::string_view kAcceptTerms = "AcceptTerms";
inline constexpr std::string_view kNumAvailableColors = "num_available_colors";
inline constexpr std::string_view kAvailableColorsPrefix = "available_colors_";  // + list index from 0
inline constexpr std::string_view kScrolledHeight = "scrolled_height";

// "level_stars_7", "num_boosters_3", "available_colors_0".
std::string LevelStarsKey(int level);
std::string NumBoostersKey(int boosterType);
std::string AvailableColorsKey(int index);

enum class PrefType { Int, Float, String };

struct PreferenceKey {
  std::string_view name;    // the key, or a pattern's prefix (pattern true)
  bool pattern = false;     // the name is followed by a decimal number
  PrefType type = PrefType::Int;
  std::string_view absent;  // what reading an absent key gives
  std::string_view owner;   // who writes it
};

// The table above, in the order the progress store lists its keys.
std::span<const PreferenceKey> PreferenceKeys();

}  // namespace Popvale::prefs_keys
