/*
 * Builds the structured analytics records and sends them through AnalyticsGate. Each event method
 * copies its arguments into the matching record and calls SendMessage, which stamps the launch
 * time, turns the record into JSON, writes a debug line and hands the text to the gate. InitHelper
 * takes a separate path: it loads the account settings and gives the gate the shared properties,
 * once per helper. The interstitial methods also send a named event through AnalyHelper. Whether a
 * record goes out is the gate's decision, so no method here checks consent.
 */
#include "services/analytics/sensers_helper.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/game_object.h"
#include "services/analytics/analy_const.h"
#include "services/analytics/analy_helper.h"
#include "services/analytics/analytics_gate.h"
#include "services/analytics/analytics_records.h"
#include "services/analytics/sensers_event.h"

namespace Popvale {

namespace {

// The records own their strings, so a view from the caller is copied; an empty view gives an empty
// string.
std::string SensersText(std::string_view text) { return std::string(text); }

}  // namespace

// The zero point for each launch_time stamped below: times count from this helper's Awake, not
// from the engine's start.
void SensersHelper::Awake() { startTime_ = GetEngine().GetTime().realtimeSinceStartup; }

// Whole milliseconds, rounded down. With startTime_ at 2.5 and the clock at 4.03125, the
// difference of 1.53125 s becomes 1531.25 and then 1531.
double SensersHelper::MillisecondsSinceStart() const {
  return std::floor((GetEngine().GetTime().realtimeSinceStartup - startTime_) * 1000.0);
}

void SensersHelper::InitHelper() {
  if (commonSent_) return;
  // Set before the work, so a later call returns at once even when the settings file was missing
  // and the account values stayed empty. The flag means handed to the gate, not delivered: the
  // gate may still be holding the properties until consent is given.
  commonSent_ = true;
  const AnalyticsSettings settings = AnalyticsSettings::Load(GetEngine().GetResources());
  CommonOP common;
  common.app_vers = kAppVersion;
  common.app_id = settings.appId;
  common.app_code = settings.appCode;
  // The debug line shows the shared properties without the account's identifiers.
  CommonOP logged = common;
  // A value is masked when it is present, so an empty one still shows as empty in the log. The
  // masking is done on the copy; common keeps the real values for the gate.
  if (!logged.app_id.empty()) logged.app_id = kHiddenSetting;
  if (!logged.app_code.empty()) logged.app_code = kHiddenSetting;
  engine::Log::Debug("初始化公共属性,参数 : " + logged.ToJson());
  AnalyticsGate::Instance(GetGameObject()->GetWorld())->SetSharedProperties("", common.ToJson());
}

// The last step of every structured event here. It takes the record by non-const reference because
// it may write launch_time into it, and ToJson must run after that or the JSON would carry 0.
void SensersHelper::SendMessage(std::string_view eventID, BaseOP& eventData) {
  // 0 stands for not set. A caller that passes 0 to OnLaunchStep therefore gets the stamp, and any
  // other value is left alone.
  if (eventData.launch_time == 0.0) eventData.launch_time = MillisecondsSinceStart();
  const std::string json = eventData.ToJson();
  engine::Log::Debug("发送神策 " + SensersText(eventID) + " 数据,参数 : " + json);
  // The debug line above is written whether or not the gate lets the event through, so seeing it
  // in the log does not prove that the event was sent.
  AnalyticsGate::Instance(GetGameObject()->GetWorld())->SendEvent(kSensorsService, eventID, json);
}

// Goes to AnalyHelper with just the event name; no record is built and no launch_time is stamped
// here.
void SensersHelper::SendNamed(std::string_view eventID) {
  AnalyHelper::Instance(GetGameObject()->GetWorld())->SendMessage(eventID);
}

void SensersHelper::OnLaunchStep(std::string_view launch_id, std::string_view launch_name, double launch_time,
                                 double launch_step_time, std::string_view launch_prev_id) {
  OnLaunchStepOP op;
  // The one event here whose launch_time comes from the caller; the others leave the record's 0
  // for SendMessage to fill.
  op.launch_time = launch_time;
  op.launch_id = SensersText(launch_id);
  op.launch_name = SensersText(launch_name);
  op.launch_step_time = launch_step_time;
  op.launch_prev_id = SensersText(launch_prev_id);
  SendMessage(SensersEvent::EVT_LAUNCHSTEP, op);
}

void SensersHelper::OnGameStart(std::string_view game_play_id, std::string_view game_play_name) {
  OnGameStartOP op;
  op.game_play_id = SensersText(game_play_id);
  op.game_play_name = SensersText(game_play_name);
  SendMessage(SensersEvent::EVT_GAMESTART, op);
}

// The parameter order differs from the record's: the two flags sit between the id and the name.
// Assigning by member name keeps the JSON order independent of the signature.
void SensersHelper::OnGameEnd(std::string_view game_play_id, bool game_win, bool game_break,
                              std::string_view game_play_name, double play_duration, double game_score,
                              std::vector<std::string> game_replay) {
  OnGameEndOP op;
  op.game_play_id = SensersText(game_play_id);
  op.game_play_name = SensersText(game_play_name);
  op.game_win = game_win;
  op.game_break = game_break;
  op.play_duration = play_duration;
  op.game_score = game_score;
  // The list arrives by value, so it can be moved into the record without a second copy.
  op.game_replay = std::move(game_replay);
  SendMessage(SensersEvent::EVT_GAMEEND, op);
}

namespace {

// Shared by the video show, banner and interstitial events, which differ in event name. It returns
// by value, so each caller has a record of its own for SendMessage to stamp.
OnAdShowOP SensersAdShow(std::string_view sceneId, std::string_view sceneName) {
  OnAdShowOP op;
  op.video_scene_id = SensersText(sceneId);
  op.video_scene_name = SensersText(sceneName);
  return op;
}

}  // namespace

void SensersHelper::OnVideoShow(std::string_view video_scene_id, std::string_view video_scene_name) {
  OnAdShowOP op = SensersAdShow(video_scene_id, video_scene_name);
  SendMessage(SensersEvent::EVT_ADSHOW, op);
}

void SensersHelper::OnVideoWatch(bool video_show_success, std::string_view video_scene_id,
                                 std::string_view video_scene_name, std::string_view video_fail_code) {
  // Filled member by member, since SensersAdShow returns the base type, which has no place for the
  // two result members.
  OnAdWatchOP op;
  op.video_scene_id = SensersText(video_scene_id);
  op.video_scene_name = SensersText(video_scene_name);
  op.video_show_success = video_show_success;
  op.video_fail_code = SensersText(video_fail_code);
  SendMessage(SensersEvent::EVT_ADWATCH, op);
}

void SensersHelper::OnVideoComplete(bool video_watch_success, std::string_view video_scene_id,
                                    std::string_view video_scene_name) {
  OnAdCompleteOP op;
  op.video_scene_id = SensersText(video_scene_id);
  op.video_scene_name = SensersText(video_scene_name);
  op.video_watch_success = video_watch_success;
  SendMessage(SensersEvent::EVT_ADCOMPLETE, op);
}

// The banner scene goes out under the video_scene keys, because the record is the one used for
// videos.
void SensersHelper::OnBannerShow(std::string_view banner_scene_id, std::string_view banner_scene_name) {
  OnAdShowOP op = SensersAdShow(banner_scene_id, banner_scene_name);
  SendMessage(SensersEvent::EVT_BANNERSHOW, op);
}

void SensersHelper::OnBannerHide(std::string_view banner_scene_id, std::string_view banner_scene_name) {
  OnAdShowOP op = SensersAdShow(banner_scene_id, banner_scene_name);
  SendMessage(SensersEvent::EVT_BANNERHIDE, op);
}

void SensersHelper::OnInterstitialShow(std::string_view interstitial_scene_id,
                                       std::string_view interstitial_scene_name) {
  // Two events are issued for one interstitial, the named one first and then the structured one;
  // OnInterstitialHide keeps the same order.
  SendNamed(AnalyConst::PopupStart);
  OnAdShowOP op = SensersAdShow(interstitial_scene_id, interstitial_scene_name);
  SendMessage(SensersEvent::EVT_INTERSTITIALSHOW, op);
}

void SensersHelper::OnInterstitialHide(std::string_view interstitial_scene_id,
                                       std::string_view interstitial_scene_name) {
  SendNamed(AnalyConst::PopupEnd);
  OnAdShowOP op = SensersAdShow(interstitial_scene_id, interstitial_scene_name);
  SendMessage(SensersEvent::EVT_INTERSTITIALHIDE, op);
}

void SensersHelper::OnWindowShow(std::string_view window_name, std::string_view window_path) {
  OnWindowShowOP op;
  op.window_name = SensersText(window_name);
  op.window_path = SensersText(window_path);
  SendMessage(SensersEvent::EVT_WINDOWSHOW, op);
}

void SensersHelper::OnButtonClick(std::string_view button_name, std::string_view button_path) {
  OnButtonClickOP op;
  op.button_name = SensersText(button_name);
  op.button_path = SensersText(button_path);
  SendMessage(SensersEvent::EVT_BUTTONCLICK, op);
}

namespace {

// Takes the base record by reference, so OnShareOpenOP and OnShareCompleteOP can be filled too.
// The views are all of one type, so swapped arguments would still compile: id and title come first
// here, although the record lists the scene first.
void FillShareFields(OnShareShowOP& op, std::string_view id, std::string_view title, std::string_view sceneId,
                     std::string_view sceneName) {
  op.share_id = SensersText(id);
  op.share_title = SensersText(title);
  op.share_scene_id = SensersText(sceneId);
  op.share_scene_name = SensersText(sceneName);
}

// Both ids come before the scene and both names last. The three OnNav methods below take and pass
// their arguments in this same order.
void FillNavFields(OnNavShowOP& op, std::string_view adId, std::string_view navId, std::string_view sceneId,
                   std::string_view sceneName, std::string_view adName, std::string_view navName) {
  op.ad_scene_id = SensersText(sceneId);
  op.ad_scene_name = SensersText(sceneName);
  op.ad_id = SensersText(adId);
  op.ad_name = SensersText(adName);
  op.ad_nav_id = SensersText(navId);
  op.ad_nav_name = SensersText(navName);
}

}  // namespace

void SensersHelper::OnShareShow(std::string_view share_id, std::string_view share_title,
                                std::string_view share_scene_id, std::string_view video_scene_name) {
  OnShareShowOP op;
  // Here video_scene_name ends up in share_scene_name; the video records are not involved.
  FillShareFields(op, share_id, share_title, share_scene_id, video_scene_name);
  SendMessage(SensersEvent::EVT_SHARESHOW, op);
}

void SensersHelper::OnShareOpen(std::string_view share_id, std::string_view share_title,
                                std::string_view share_scene_id, std::string_view share_scene_name) {
  OnShareOpenOP op;
  FillShareFields(op, share_id, share_title, share_scene_id, share_scene_name);
  SendMessage(SensersEvent::EVT_SHAREOPEN, op);
}

void SensersHelper::OnShareComplete(std::string_view share_id, bool share_success, std::string_view share_title,
                                    std::string_view share_scene_id, std::string_view video_scene_name) {
  OnShareCompleteOP op;
  FillShareFields(op, share_id, share_title, share_scene_id, video_scene_name);
  op.share_success = share_success;
  SendMessage(SensersEvent::EVT_SHARECOMPLETE, op);
}

void SensersHelper::OnNavShow(std::string_view ad_id, std::string_view ad_nav_id, std::string_view ad_scene_id,
                              std::string_view ad_scene_name, std::string_view ad_name, std::string_view ad_nav_name) {
  OnNavShowOP op;
  FillNavFields(op, ad_id, ad_nav_id, ad_scene_id, ad_scene_name, ad_name, ad_nav_name);
  SendMessage(SensersEvent::EVT_NAVSHOW, op);
}

void SensersHelper::OnNavClick(std::string_view ad_id, std::string_view ad_nav_id, std::string_view ad_scene_id,
                               std::string_view ad_scene_name, std::string_view ad_name, std::string_view ad_nav_name) {
  OnNavClickOP op;
  FillNavFields(op, ad_id, ad_nav_id, ad_scene_id, ad_scene_name, ad_name, ad_nav_name);
  SendMessage(SensersEvent::EVT_NAVCLICK, op);
}

void SensersHelper::OnNavComplete(bool ad_nav_success, std::string_view ad_id, std::string_view ad_nav_id,
                                  std::string_view ad_scene_id, std::string_view ad_scene_name,
                                  std::string_view ad_name, std::string_view ad_nav_name) {
  OnNavCompleteOP op;
  FillNavFields(op, ad_id, ad_nav_id, ad_scene_id, ad_scene_name, ad_name, ad_nav_name);
  // FillNavFields sees the OnNavShowOP part alone, so the success flag has to be set here.
  op.ad_nav_success = ad_nav_success;
  SendMessage(SensersEvent::EVT_NAVCOMPLETE, op);
}

void SensersHelper::OnLoadComplete(std::string_view file_name, std::string_view load_url, double load_time,
                                   double load_retry, bool load_success) {
  OnLoadCompleteOP op;
  op.file_name = SensersText(file_name);
  op.load_url = SensersText(load_url);
  op.load_time = load_time;
  op.load_retry = load_retry;
  op.load_success = load_success;
  SendMessage(SensersEvent::EVT_LOADCOMPLETE, op);
}

void SensersHelper::OnAbilityChanged(std::string_view ability_name, double changed_after, std::string_view ability_id,
                                     double changed_before, double changed_value, std::string_view changed_after_name,
                                     std::string_view changed_scene_id, std::string_view changed_scene_name) {
  // The signature puts the name and the new value first, while the record starts with the id.
  // Neighbouring arguments of the same type can be swapped without a compile error, so positions
  // matter at each call.
  OnAbilityChangedOP op;
  op.ability_id = SensersText(ability_id);
  op.ability_name = SensersText(ability_name);
  op.changed_before = changed_before;
  op.changed_value = changed_value;
  op.changed_after = changed_after;
  op.changed_after_name = SensersText(changed_after_name);
  op.changed_scene_id = SensersText(changed_scene_id);
  op.changed_scene_name = SensersText(changed_scene_name);
  SendMessage(SensersEvent::EVT_ABILITYCHANGED, op);
}

void SensersHelper::OnStateChanged(std::string_view state_name, std::string_view state_changed_after,
                                   std::string_view state_id, std::string_view state_changed_before,
                                   std::string_view changed_scene_id, std::string_view changed_scene_name) {
  // States are texts, where abilities are numbers; the new state comes before the old one in the
  // signature and after it in the JSON.
  OnStateChangedOP op;
  op.state_id = SensersText(state_id);
  op.state_name = SensersText(state_name);
  op.state_changed_before = SensersText(state_changed_before);
  op.state_changed_after = SensersText(state_changed_after);
  op.changed_scene_id = SensersText(changed_scene_id);
  op.changed_scene_name = SensersText(changed_scene_name);
  SendMessage(SensersEvent::EVT_STATECHANGED, op);
}

void SensersHelper::OnTaskChanged(std::string_view task_id, std::string_view task_status, std::string_view task_name,
                                  std::string_view task_scene_id, std::string_view task_scene_name) {
  // The signature has the status ahead of the name; the record has it after.
  OnTaskChangedOP op;
  op.task_id = SensersText(task_id);
  op.task_name = SensersText(task_name);
  op.task_status = SensersText(task_status);
  op.task_scene_id = SensersText(task_scene_id);
  op.task_scene_name = SensersText(task_scene_name);
  SendMessage(SensersEvent::EVT_TASKCHANGED, op);
}

void SensersHelper::OnGuideStep(std::string_view guide_id, std::string_view guide_type, std::string_view guide_scene_id,
                                std::string_view guide_scene_name) {
  // The guide type is a text passed on as given; no set of allowed values is checked here.
  OnGuideStepOP op;
  op.guide_id = SensersText(guide_id);
  op.guide_type = SensersText(guide_type);
  op.guide_scene_id = SensersText(guide_scene_id);
  op.guide_scene_name = SensersText(guide_scene_name);
  SendMessage(SensersEvent::EVT_GUIDESTEP, op);
}

void SensersHelper::OnCustom(std::string_view custom_event_name, std::string_view custom_string, double custom_value,
                             std::vector<std::string> custom_data, std::string_view custom_event_id,
                             std::string_view custom_scene_id, std::string_view custom_scene_name) {
  OnCustomOP op;
  op.custom_event_id = SensersText(custom_event_id);
  op.custom_event_name = SensersText(custom_event_name);
  op.custom_scene_id = SensersText(custom_scene_id);
  op.custom_scene_name = SensersText(custom_scene_name);
  // Moved for the same reason as game_replay: the parameter already belongs to this call.
  op.custom_data = std::move(custom_data);
  op.custom_string = SensersText(custom_string);
  op.custom_value = custom_value;
  SendMessage(SensersEvent::EVT_CUSTOM, op);
}

// The caller supplies timed_value; this method measures nothing itself, and the launch_time added
// by SendMessage is separate from it.
void SensersHelper::OnTimed(std::string_view timed_event_id, double timed_value, std::string_view timed_event_name,
                            std::string_view timed_scene_id, std::string_view timed_scene_name) {
  OnTimedOP op;
  op.timed_event_id = SensersText(timed_event_id);
  op.timed_event_name = SensersText(timed_event_name);
  op.timed_scene_id = SensersText(timed_scene_id);
  op.timed_scene_name = SensersText(timed_scene_name);
  op.timed_value = timed_value;
  SendMessage(SensersEvent::EVT_TIMED, op);
}

// Sends the error as an ordinary event under the same consent rule as the rest, so an error
// reported before the terms are accepted leaves just the debug line.
void SensersHelper::LogError(std::string_view err_type, std::string_view err_id, std::string_view err_msg) {
  OnErrorOP op;
  op.err_type = SensersText(err_type);
  op.err_id = SensersText(err_id);
  op.err_msg = SensersText(err_msg);
  SendMessage(SensersEvent::EVT_ERROR, op);
}

}  // namespace Popvale
