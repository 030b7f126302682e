#pragma once
// The analytics account settings, read from the resource "Settings/Analytics" (assets/Settings/Analytics.json):
//   {"app_id": "", "app_code": "", "adjust_tokens": {"level_clear_1": "", ...}}
// The shipped file holds the names with empty values; an account fills them in. A missing or damaged file, or a
// value that is not a text, gives empty values and one warning line; a key the file does not know is ignored.

#include <map>
#include <string>

namespace engine {
class Resources;
}

namespace Popvale {

struct AnalyticsSettings {
  static constexpr const char* kResourceName = "Settings/Analytics";

  std::string appId;
  std::string appCode;
  // Event name to its token of the named-event service.
  std::map<std::string, std::string, std::less<>> adjustTokens;

  static AnalyticsSettings Load(const engine::Resources& resources);
  // The settings of a JSON text; `source` names it in the warning line.
  static AnalyticsSettings Parse(const std::string& text, const std::string& source);
};

}  // namespace Popvale
