#pragma once
// The interface language as the popup manager switches it: the language codes with their string-table
// suffixes, and the step that stores and installs one.
//
// InstallLanguage(engine, code): an unknown code changes nothing (false, one warning line). A known one is
// stored in the preference "language", then its table "MultisourceXML/Multisource_" + suffix is read and
// installed as the UI toolkit's translation source (packages added from then on carry its strings).

#include <optional>
#include <string_view>

namespace engine {
class Engine;
}

namespace Popvale {

inline constexpr std::string_view kLanguageKey = "language";
inline constexpr std::string_view kStringTablePrefix = "MultisourceXML/Multisource_";

// The resource suffix of a language code ("English" for 10), or none for a code the game does not offer.
std::optional<std::string_view> LanguageSuffix(int code);
bool InstallLanguage(engine::Engine& engine, int code);

}  // namespace Popvale
