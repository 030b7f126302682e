#include "progression/popups/interface_language.h"

#include <string>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/ui_packages.h"
#include "platform/ui/ui_string_table.h"
#include "progression/language_table.h"
#include "progression/preference_keys.h"

namespace Popvale {

bool InstallLanguage(engine::Engine& engine, int code) {
  const Language* language = FindLanguage(code);
  if (!language) {
    engine::Log::Warning("language: the code " + std::to_string(code) + " is not offered; the language stays");
    return false;
  }
  engine.Prefs().SetInt(prefs_keys::kLanguage, code);
  InstallStringTable(engine, *language);
  engine::Log::Debug("SetLanguage : " + std::string(language->displayName));
  return true;
}

void InstallStringTable(engine::Engine& engine, const Language& language) {
  engine.GetUiPackages().SetTranslation(
      engine::ui::UiStringTable::Load(engine.GetResources(), StringTableResource(language)));
}

}  // namespace Popvale
