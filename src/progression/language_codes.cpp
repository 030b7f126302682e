/*
 * Keeps the supported languages in one constant table, handed out whole as a span or searched by
 * code.
 */
#include "progression/language_codes.h"

#include <array>

namespace Popvale {

namespace {
constexpr std::array kLanguages = {
    LanguageCode{40, "简体中文", "ChineseSimplified"},  LanguageCode{41, "繁體中文", "ChineseTraditional"},
    LanguageCode{10, "English", "English"},            LanguageCode{14, "Français", "French"},
    LanguageCode{15, "Deutsch", "German"},             LanguageCode{28, "Português", "Portuguese"},
    LanguageCode{20, "Bahasa Indonesia", "Indonesian"}, LanguageCode{30, "Русский", "Russian"},
};
}  // namespace

std::span<const LanguageCode> LanguageCodes() { return kLanguages; }

const LanguageCode* FindLanguageCode(int code) {
  for (const LanguageCode& language : kLanguages) {
    // The pointer leads into the constant table, so it stays valid for the whole run and is not
    // the caller's to free.
    if (language.code == code) return &language;
  }
  return nullptr;
}

}  // namespace Popvale
