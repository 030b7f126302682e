/*
 * Sends each named event to two services, under its own name to the first and under a looked-up
 * token to the second. The SendMessage forms differ only in how they build the properties text;
 * all of them end in Send, which asks TranslateAdjustEventId for the token and skips the second
 * service when there is none. Awake loads the token settings, so it must run before events are
 * sent. Sending does not depend on InitFireBase or test AnalyReady.
 */
#include "services/analytics/analy_helper.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/game_object.h"
#include "services/analytics/analytics_gate.h"
#include "services/analytics/property_writer.h"
#include "services/analytics/sensers_helper.h"

namespace Popvale {

namespace {

// The names whose token is the name itself.
constexpr std::string_view kAdjustSelfTokens[] = {"ad_impression", "earn_virtual_currency", "spend_virtual_currency"};

// Compares the text exactly, so a different letter case does not match.
bool IsAdjustSelfToken(std::string_view id) {
  return std::find(std::begin(kAdjustSelfTokens), std::end(kAdjustSelfTokens), id) != std::end(kAdjustSelfTokens);
}

}  // namespace

// Built on the first call and shared from then on; the views point at string literals, so they
// stay valid. A name missing here gets no token even when the settings hold one for it, so a new
// event needs an entry in this list as well as in the settings.
const std::vector<std::string_view>& AnalyHelper::AdjustEventNames() {
  static const std::vector<std::string_view> names = {"level_clear_1",
                                                      "level_clear_3",
                                                      "level_clear_5",
                                                      "level_clear_7",
                                                      "level_clear_10",
                                                      "level_clear_15",
                                                      "level_clear_20",
                                                      "level_clear_25",
                                                      "level_clear_30",
                                                      "level_clear_35",
                                                      "level_clear_40",
                                                      "level_clear_45",
                                                      "level_clear_50",
                                                      "video_Windmill",
                                                      "video_HorizontalBomb",
                                                      "video_BigBomb",
                                                      "video_Missile",
                                                      "video_Heath",
                                                      "video_revival",
                                                      "propgain_BigBomb",
                                                      "propgain_Windmill",
                                                      "propgain_HorizontalBomb",
                                                      "propgain_Missile",
                                                      "propuse_BigBomb",
                                                      "propuse_Windmill",
                                                      "propuse_HorizontalBomb",
                                                      "propuse_Missile",
                                                      "open_after_24hours",
                                                      "ad_reward_2time",
                                                      "popup_start",
                                                      "popup_end",
                                                      "banner_tap",
                                                      "ad_impression",
                                                      "earn_virtual_currency",
                                                      "spend_virtual_currency"};
  return names;
}

void AnalyHelper::Awake() { settings_ = AnalyticsSettings::Load(GetEngine().GetResources()); }

void AnalyHelper::InitFireBase() {
  // Runs before the flag is set, so whoever sees AnalyReady true finds the structured helper's
  // InitHelper already called.
  SensersHelper::Instance(GetGameObject()->GetWorld())->InitHelper();
  AnalyReady = true;
}

bool AnalyHelper::HasAdjustEventId(std::string_view id) {
  const std::vector<std::string_view>& names = AdjustEventNames();
  return std::find(names.begin(), names.end(), id) != names.end();
}

// The list is checked first, then the self-named tokens, then the settings. "ad_impression"
// returns itself, "level_clear_3" returns its settings entry, and "level_clear_2" returns empty
// because it is not listed.
std::string AnalyHelper::TranslateAdjustEventId(std::string_view id) const {
  if (!HasAdjustEventId(id)) return {};
  if (IsAdjustSelfToken(id)) return std::string(id);
  const auto token = settings_.adjustTokens.find(id);
  // A listed name with no settings entry gives the same empty result as one whose entry is blank,
  // so callers need only one test.
  return token == settings_.adjustTokens.end() ? std::string() : token->second;
}

void AnalyHelper::Send(std::string_view eventID, std::string_view properties) {
  AnalyticsGate* gate = AnalyticsGate::Instance(GetGameObject()->GetWorld());
  // This service gets the untranslated name, so an event without a token is still handed to the
  // gate once.
  gate->SendEvent(kFirebaseService, eventID, properties);
  const std::string token = TranslateAdjustEventId(eventID);
  // Both services receive the same properties text; only the event id differs.
  if (!token.empty()) gate->SendEvent(kAdjustService, token, properties);
}

void AnalyHelper::SendMessage(std::string_view eventID) {
  engine::Log::Debug("发送 " + std::string(eventID) + " 数据");
  // An event without parameters carries an empty text here, not an empty JSON object.
  Send(eventID, "");
}

void AnalyHelper::SendMessage(std::string_view eventID, std::string_view parameterKey,
                              std::string_view parameterValue) {
  // Wraps the pair in a one-element list so that JSON building and logging stay in the list form.
  // The strings are copied, so the caller's views need to last only for this call.
  SendMessage(eventID, std::vector<Parameter>{{std::string(parameterKey), std::string(parameterValue)}});
}

void AnalyHelper::SendMessage(std::string_view eventID, const std::vector<Parameter>& parameters) {
  PropertyWriter writer;
  // Parameters are written in list order, and a repeated key is passed to the writer each time it
  // occurs.
  for (const Parameter& parameter : parameters) writer.Text(parameter.key, parameter.value);
  // Built once, so the log line shows exactly the text that is sent.
  const std::string properties = writer.Json();
  engine::Log::Debug("发送 " + std::string(eventID) + " 数据,参数 : " + properties);
  Send(eventID, properties);
}

}  // namespace Popvale
