/*
 * Looks a language code up in a short fixed list and uses the result as the gate for switching:
 * until the code is found, neither the preference nor the translation source is touched.
 */
#include "progression/popups/interface_language.h"

#include <array>
#include <string>
#include <utility>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/ui_packages.h"
#include "platform/ui/ui_string_table.h"

namespace Popvale {

namespace {

// Code (the platform's system-language numbering) and resource suffix, in the order the language list shows.
constexpr std::array<std::pair<int, std::string_view>, 8> kSuffixes = {{
    {40, "ChineseSimplified"},
    {41, "ChineseTraditional"},
    {10, "English"},
    {14, "French"},
    {15, "German"},
    {28, "Portuguese"},
    {20, "Indonesian"},
    {30, "Russian"},
}};

}  // namespace

std::optional<std::string_view> LanguageSuffix(int code) {
  for (const auto& [each, suffix] : kSuffixes) {
    if (each == code) return suffix;
  }
  return std::nullopt;
}

// Code 10 gives the suffix "English", so the table read is "MultisourceXML/Multisource_English";
// code 11 is not in the list and returns false. True means that the code was known and says
// nothing about the table's contents.
bool InstallLanguage(engine::Engine& engine, int code) {
  const std::optional<std::string_view> suffix = LanguageSuffix(code);
  if (!suffix) {
    engine::Log::Warning("language: the code " + std::to_string(code) + " is not offered; the language stays");
    return false;
  }
  engine.Prefs().SetInt(kLanguageKey, code);
  const std::string resource = std::string(kStringTablePrefix) + std::string(*suffix);
  engine.GetUiPackages().SetTranslation(engine::ui::UiStringTable::Load(engine.GetResources(), resource));
  engine::Log::Debug("SetLanguage : " + std::string(*suffix));
  return true;
}

}  // namespace Popvale
