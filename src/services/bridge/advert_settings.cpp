#include "services/bridge/advert_settings.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/resources/resources.h"

namespace Popvale {

namespace {

std::string AdvertUnitIdOf(const nlohmann::json& object, const char* key, const std::string& source) {
  const auto found = object.find(key);
  if (found == object.end()) return {};
  if (!found->is_string()) {
    engine::Log::Warning("advert settings " + source + ": \"" + key + "\" is not a text; the unit id stays empty");
    return {};
  }
  return found->get<std::string>();
}

}  // namespace

AdvertSettings AdvertSettings::Load(const engine::Resources& resources) {
  const engine::TextResource file = resources.ReadText(kResourceName);
  if (!file.ok) {
    engine::Log::Warning("advert settings: " + file.error + "; every advert unit id stays empty");
    return {};
  }
  return Parse(file.text, file.path);
}

AdvertSettings AdvertSettings::Parse(const std::string& text, const std::string& source) {
  AdvertSettings settings;
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) {
    engine::Log::Warning("advert settings " + source + ": not a JSON object; every advert unit id stays empty");
    return settings;
  }
  settings.bannerUnitId = AdvertUnitIdOf(json, "banner_unit_id", source);
  settings.interstitialUnitId = AdvertUnitIdOf(json, "interstitial_unit_id", source);
  settings.rewardVideoUnitId = AdvertUnitIdOf(json, "reward_video_unit_id", source);
  return settings;
}

}  // namespace Popvale
