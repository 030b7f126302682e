#pragma once
// The structured analytics events: each operation fills one record (analytics_records.h) and sends its JSON to
// "Sensors" under its event name (sensers_event.h). A service singleton (created on first use, kept across scene
// loads); its creation time is the start time that fills launch_time (whole milliseconds since then) in every
// record that carries none. Every event leaves through AnalyticsGate, which holds the consent rule.
//
// Arguments without a type are texts, each filling the field of the same name; floats are doubles.

#include <string>
#include <string_view>
#include <vector>

#include "game/singleton_class.h"

namespace Popvale {

struct BaseOP;

class SensersHelper : public engine::SceneComponentOf<SensersHelper, SingletonClass<SensersHelper>> {
 public:
  static constexpr const char* typeName = "SensersHelper";
  static constexpr const char* kComponentName = "SensersHelper";
  static constexpr const char* kSensorsService = "Sensors";
  // The version text of the shared properties.
  static constexpr const char* kAppVersion = "1.0";
  // What the debug line of the shared properties shows in place of an account identifier.
  static constexpr const char* kHiddenSetting = "(hidden)";

  void Awake() override;

  // Builds the shared properties and sends them; only the first call sends. Its debug line hides the account's
  // identifiers (app_id, app_code).
  void InitHelper();

  void OnLaunchStep(std::string_view launch_id, std::string_view launch_name, double launch_time,
                    double launch_step_time, std::string_view launch_prev_id);
  void OnGameStart(std::string_view game_play_id, std::string_view game_play_name);
  void OnGameEnd(std::string_view game_play_id, bool game_win, bool game_break, std::string_view game_play_name,
                 double play_duration, double game_score, std::vector<std::string> game_replay);
  void OnVideoShow(std::string_view video_scene_id, std::string_view video_scene_name);
  void OnVideoWatch(bool video_show_success, std::string_view video_scene_id, std::string_view video_scene_name,
                    std::string_view video_fail_code);
  void OnVideoComplete(bool video_watch_success, std::string_view video_scene_id, std::string_view video_scene_name);
  void OnBannerShow(std::string_view banner_scene_id, std::string_view banner_scene_name);
  void OnBannerHide(std::string_view banner_scene_id, std::string_view banner_scene_name);
  // Each first sends the named event "popup_start" / "popup_end".
  void OnInterstitialShow(std::string_view interstitial_scene_id, std::string_view interstitial_scene_name);
  void OnInterstitialHide(std::string_view interstitial_scene_id, std::string_view interstitial_scene_name);
  void OnWindowShow(std::string_view window_name, std::string_view window_path);
  void OnButtonClick(std::string_view button_name, std::string_view button_path);
  // The last argument fills share_scene_name.
  void OnShareShow(std::string_view share_id, std::string_view share_title, std::string_view share_scene_id,
                   std::string_view video_scene_name);
  void OnShareOpen(std::string_view share_id, std::string_view share_title, std::string_view share_scene_id,
                   std::string_view share_scene_name);
  // The last argument fills share_scene_name.
  void OnShareComplete(std::string_view share_id, bool share_success, std::string_view share_title,
                       std::string_view share_scene_id, std::string_view video_scene_name);
  void OnNavShow(std::string_view ad_id, std::string_view ad_nav_id, std::string_view ad_scene_id,
                 std::string_view ad_scene_name, std::string_view ad_name, std::string_view ad_nav_name);
  void OnNavClick(std::string_view ad_id, std::string_view ad_nav_id, std::string_view ad_scene_id,
                  std::string_view ad_scene_name, std::string_view ad_name, std::string_view ad_nav_name);
  void OnNavComplete(bool ad_nav_success, std::string_view ad_id, std::string_view ad_nav_id,
                     std::string_view ad_scene_id, std::string_view ad_scene_name, std::string_view ad_name,
                     std::string_view ad_nav_name);
  void OnLoadComplete(std::string_view file_name, std::string_view load_url, double load_time, double load_retry,
                      bool load_success);
  void OnAbilityChanged(std::string_view ability_name, double changed_after, std::string_view ability_id,
                        double changed_before, double changed_value, std::string_view changed_after_name,
                        std::string_view changed_scene_id, std::string_view changed_scene_name);
  void OnStateChanged(std::string_view state_name, std::string_view state_changed_after, std::string_view state_id,
                      std::string_view state_changed_before, std::string_view changed_scene_id,
                      std::string_view changed_scene_name);
  void OnTaskChanged(std::string_view task_id, std::string_view task_status, std::string_view task_name,
                     std::string_view task_scene_id, std::string_view task_scene_name);
  void OnGuideStep(std::string_view guide_id, std::string_view guide_type, std::string_view guide_scene_id,
                   std::string_view guide_scene_name);
  void OnCustom(std::string_view custom_event_name, std::string_view custom_string, double custom_value,
                std::vector<std::string> custom_data, std::string_view custom_event_id,
                std::string_view custom_scene_id, std::string_view custom_scene_name);
  void OnTimed(std::string_view timed_event_id, double timed_value, std::string_view timed_event_name,
               std::string_view timed_scene_id, std::string_view timed_scene_name);
  void LogError(std::string_view err_type, std::string_view err_id, std::string_view err_msg);

 private:
  void SendMessage(std::string_view eventID, BaseOP& eventData);
  void SendNamed(std::string_view eventID);
  double MillisecondsSinceStart() const;

  double startTime_ = 0.0;
  bool commonSent_ = false;
};

}  // namespace Popvale
