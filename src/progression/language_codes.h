#pragma once
// The interface languages the progress store accepts, by the platform's system-language code, with the display
// name and the suffix of the string-table resource "MultisourceXML/Multisource_" + suffix. A code not listed here
// can never become the current language.

#include <span>
#include <string_view>

namespace Popvale {

struct LanguageCode {
  int code = 0;
  std::string_view name;    // "简体中文"
  std::string_view suffix;  // "ChineseSimplified"
};

inline constexpr int kEnglishLanguageCode = 10;

// The eight languages, in the store's order.
std::span<const LanguageCode> LanguageCodes();
// The entry of `code`, or nullptr when the code is not supported.
const LanguageCode* FindLanguageCode(int code);

}  // namespace Popvale
