#pragma once
// The advert network's unit identifiers, one for each kind of advert the game asks the host for, read from the
// resource "Settings/Adverts" (assets/Settings/Adverts.json):
//   {"banner_unit_id": "", "interstitial_unit_id": "", "reward_video_unit_id": ""}
// The shipped file holds the names with empty values; an advertiser's account fills them in. A missing or damaged
// file gives empty identifiers and one warning line, as does each value that is not a text; a key the file does
// not know is ignored.

#include <string>

namespace engine {
class Resources;
}

namespace Popvale {

struct AdvertSettings {
  static constexpr const char* kResourceName = "Settings/Adverts";

  std::string bannerUnitId;
  std::string interstitialUnitId;
  std::string rewardVideoUnitId;

  static AdvertSettings Load(const engine::Resources& resources);
  // The settings of a JSON text; `source` names it in the warning line.
  static AdvertSettings Parse(const std::string& text, const std::string& source);
};

}  // namespace Popvale
