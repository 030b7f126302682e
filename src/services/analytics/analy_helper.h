#pragma once
// The named analytics events: each goes to "firebase" under its name and to "Adjust" under its token. A service
// singleton (created on first use, kept across scene loads); on creation it reads the account tokens
// (analytics_settings.h). Every event leaves through AnalyticsGate, which holds the consent rule.
//
// TranslateAdjustEventId knows 35 names: "ad_impression", "earn_virtual_currency" and "spend_virtual_currency"
// are their own tokens; the 32 others take their token from the settings (empty until an account fills it in);
// every other name has no token. A name without a token sends nothing to "Adjust".

#include <string>
#include <string_view>
#include <vector>

#include "game/singleton_class.h"
#include "services/analytics/analytics_settings.h"

namespace Popvale {

class AnalyHelper : public engine::SceneComponentOf<AnalyHelper, SingletonClass<AnalyHelper>> {
 public:
  static constexpr const char* typeName = "AnalyHelper";
  static constexpr const char* kComponentName = "AnalyHelper";
  // The two services of the named events.
  static constexpr const char* kFirebaseService = "firebase";
  static constexpr const char* kAdjustService = "Adjust";
  // The names TranslateAdjustEventId knows, in the table's order.
  static const std::vector<std::string_view>& AdjustEventNames();

  // A parameter of the forms with properties: a key and a text value.
  struct Parameter {
    std::string key;
    std::string value;
  };

  // True after InitFireBase.
  bool AnalyReady = false;

  void Awake() override;

  // Initialises the structured helper (the shared properties) and sets AnalyReady.
  void InitFireBase();

  void SendMessage(std::string_view eventID);
  // The forms with properties: the parameters as one JSON object of texts, to both services.
  void SendMessage(std::string_view eventID, std::string_view parameterKey, std::string_view parameterValue);
  void SendMessage(std::string_view eventID, const std::vector<Parameter>& parameters);

  std::string TranslateAdjustEventId(std::string_view id) const;
  // Whether the name is one of the 35 the token table knows, whatever token the settings give it.
  static bool HasAdjustEventId(std::string_view id);

 private:
  void Send(std::string_view eventID, std::string_view properties);

  AnalyticsSettings settings_;
};

}  // namespace Popvale
