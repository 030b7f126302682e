/*
 * Reads the account settings leniently: a missing file, broken JSON or a value of the wrong type
 * leaves values empty instead of throwing. Load fetches the resource text and hands it to Parse,
 * which takes each value on its own, so one bad value does not cost the others.
 */
#include "services/analytics/analytics_settings.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/resources/resources.h"

namespace Popvale {

namespace {

void WarnAnalyticsSetting(const std::string& source, const std::string& problem) {
  engine::Log::Warning("analytics settings " + source + ": " + problem + "; the value stays empty");
}

// A missing key gives an empty string without a warning; a value of the wrong type warns.
std::string AnalyticsSettingText(const nlohmann::json& object, const char* key, const std::string& source) {
  const auto found = object.find(key);
  if (found == object.end()) return {};
  if (!found->is_string()) {
    WarnAnalyticsSetting(source, std::string("\"") + key + "\" is not a text");
    return {};
  }
  return found->get<std::string>();
}

}  // namespace

AnalyticsSettings AnalyticsSettings::Load(const engine::Resources& resources) {
  const engine::TextResource file = resources.ReadText(kResourceName);
  if (!file.ok) {
    engine::Log::Warning("analytics settings: " + file.error + "; every account value stays empty");
    return {};
  }
  return Parse(file.text, file.path);
}

AnalyticsSettings AnalyticsSettings::Parse(const std::string& text, const std::string& source) {
  AnalyticsSettings settings;
  // With exceptions off, broken JSON comes back as a discarded value, which is not an object, so
  // the check below covers both bad syntax and a wrong top-level type.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) {
    engine::Log::Warning("analytics settings " + source + ": not a JSON object; every account value stays empty");
    return settings;
  }
  settings.appId = AnalyticsSettingText(json, "app_id", source);
  settings.appCode = AnalyticsSettingText(json, "app_code", source);
  const auto tokens = json.find("adjust_tokens");
  if (tokens == json.end()) return settings;
  if (!tokens->is_object()) {
    WarnAnalyticsSetting(source, "\"adjust_tokens\" is not an object");
    return settings;
  }
  for (const auto& [name, token] : tokens->items()) {
    // A token that is not a text is left out of the map altogether, while an empty text is stored
    // as an entry.
    if (token.is_string()) {
      settings.adjustTokens.emplace(name, token.get<std::string>());
    } else {
      WarnAnalyticsSetting(source, "the token of \"" + name + "\" is not a text");
    }
  }
  return settings;
}

}  // namespace Popvale
