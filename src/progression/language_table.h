#pragma once
// The interface languages the game offers, in the order the language list shows them: the platform's language
// code, the suffix of the language's string table and the name the list shows. The progress store and
// `popvale validate` read this one table; a code absent from it cannot become the current language.

#include <array>
#include <string>
#include <string_view>

namespace Popvale {

struct Language {
  int code;                      // the platform's system-language number, stored under "language"
  std::string_view suffix;       // "French": the table "MultisourceXML/Multisource_French"
  std::string_view displayName;  // "Français"
};

inline constexpr std::array kLanguages = {
    Language{40, "ChineseSimplified", "简体中文"},
    Language{41, "ChineseTraditional", "繁體中文"},
    Language{10, "English", "English"},
    Language{14, "French", "Français"},
    Language{15, "German", "Deutsch"},
    Language{28, "Portuguese", "Português"},
    Language{20, "Indonesian", "Bahasa Indonesia"},
    Language{30, "Russian", "Русский"},
};

inline constexpr int kEnglishLanguageCode = 10;
inline constexpr std::string_view kStringTablePrefix = "MultisourceXML/Multisource_";

// The entry of `code`, or nullptr when the game has no such language.
constexpr const Language* FindLanguage(int code) {
  for (const Language& language : kLanguages) {
    if (language.code == code) return &language;
  }
  return nullptr;
}

// "MultisourceXML/Multisource_" + the suffix: the resource name of a language's string table.
std::string StringTableResource(const Language& language);

}  // namespace Popvale
