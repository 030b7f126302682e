/*
 * Holds the table of stored preferences and builds the numbered key names. Compile-time checks tie
 * the shared constants to the copies kept by the board, the rules, the level and analytics, so a
 * name changed on one side only stops the build. The table describes keys and does no reading or
 * writing itself.
 */
#include "progression/preference_keys.h"

#include <array>

#include "board/board_view.h"
#include "board/bubble_factory.h"
#include "level/game_screen.h"
#include "rules/game_logic.h"
#include "services/analytics/analytics_gate.h"

namespace Popvale::prefs_keys {

namespace {
// Wrapping `a` in a string_view compares the characters; comparing two pointers would only tell
// whether they are the same address.
constexpr bool Same(const char* a, std::string_view b) { return std::string_view(a) == b; }
static_assert(Same(GameLogic::kNextLevelKey, kNextLevel));
static_assert(Same(GameLogic::kUnlockedNextLevelKey, kUnlockedNextLevel));
static_assert(Same(GameLogic::kLevelStarsKeyPrefix, kLevelStarsPrefix));
static_assert(Same(GameScreen::kLastSelectedLevelKey, kLastSelectedLevel));
static_assert(Same(BubbleFactory::kNumAvailableColorsKey, kNumAvailableColors));
static_assert(Same(BubbleFactory::kAvailableColorKeyPrefix, kAvailableColorsPrefix));
static_assert(Same(kScrolledHeightKey, kScrolledHeight));
static_assert(Same(AnalyticsGate::kAcceptTermsKey, kAcceptTerms));

// Plain decimal without padding or a range check: prefix "level_stars_" and 7 give
// "level_stars_7", while -1 would give "level_stars_-1".
std::string Numbered(std::string_view prefix, int number) { return std::string(prefix) + std::to_string(number); }

// The array size is deduced, so a new row reaches PreferenceKeys() by itself, but nothing checks
// that each constant has a row: add both together. Row order is what callers see. A row with
// pattern true holds only the prefix and stands for a whole family of keys. The texts on absent
// values and writers are descriptions; changing one does not change what a read returns.
constexpr std::array kKeys = {
    PreferenceKey{kSoundEnabled, false, PrefType::Int, "1, stored when the sound system is created", "sound system"},
    PreferenceKey{kMusicEnabled, false, PrefType::Int, "1, stored when the sound system is created", "sound system"},
    PreferenceKey{kNumLives, false, PrefType::Int, "0; the lives timer stores MaxLives", "DataManager, lives timer"},
    PreferenceKey{kNextLifeTime, false, PrefType::String, "none", "lives timer"},
    PreferenceKey{kNumCoins, false, PrefType::Int, "InitialCoins, stored at the first read", "DataManager.Coins"},
    PreferenceKey{kLastSelectedLevel, false, PrefType::Int, "1, stored at the first read", "level-start popup"},
    PreferenceKey{kNextLevel, false, PrefType::Int, "0, read as 1", "level win"},
    PreferenceKey{kUnlockedNextLevel, false, PrefType::Int, "0", "level win"},
    PreferenceKey{kLevelStarsPrefix, true, PrefType::Int, "absent: never won", "DataManager.PassLevel"},
    PreferenceKey{kNumBoostersPrefix, true, PrefType::Int, "absent: locked, reads 0", "DataManager.AddProps"},
    PreferenceKey{kLanguage, false, PrefType::Int, "10 (English)", "DataManager.SetLanguage"},
    PreferenceKey{kInterstitialAdWeight, false, PrefType::Int, "0, stored at the first read", "nothing"},
    PreferenceKey{kFirstOpen, false, PrefType::String, "none", "loading screen"},
    PreferenceKey{kOpenDate, false, PrefType::String, "none", "loading screen"},
    PreferenceKey{kOpenAfter24Hours, false, PrefType::Int, "absent until sent", "loading screen"},
    PreferenceKey{kAcceptTerms, false, PrefType::Int, "0", "terms popup"},
    PreferenceKey{kNumAvailableColors, false, PrefType::Int, "absent", "board construction"},
    PreferenceKey{kAvailableColorsPrefix, true, PrefType::Int, "absent", "board construction"},
    PreferenceKey{kScrolledHeight, false, PrefType::Float, "0.0", "board scrolling"},
};
}  // namespace

std::string LevelStarsKey(int level) { return Numbered(kLevelStarsPrefix, level); }
std::string NumBoostersKey(int boosterType) { return Numbered(kNumBoostersPrefix, boosterType); }
std::string AvailableColorsKey(int index) { return Numbered(kAvailableColorsPrefix, index); }

// The span views a constant array with static storage, so it stays valid for the whole run and
// copies nothing.
std::span<const PreferenceKey> PreferenceKeys() { return kKeys; }

}  // namespace Popvale::prefs_keys
