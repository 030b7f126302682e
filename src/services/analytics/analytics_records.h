/*
 * Plain data holders for the structured events, arranged as a small inheritance tree under BaseOP.
 * The sending code fills the members and passes the record by BaseOP reference, and the virtual
 * WriteFields picks the right set of keys for ToJson. Records that extend another one, as in the
 * ad, nav and share families, reuse its fields and put their own after them. Members in the tree
 * have neutral defaults, so a field nobody sets still appears in the JSON as 0, false, an empty
 * string or an empty array. CommonOP stands outside the tree and is turned into text on its own.
 */
#pragma once
// The structured analytics records. A record's properties text is its JSON object: the inherited fields first,
// then the record's own, each in the order declared here (PropertyWriter gives the value forms). Floats are
// doubles so that whole milliseconds and counts are written exactly.

#include <string>
#include <vector>

namespace Popvale {

// A forward declaration is enough, since WriteFields takes the writer by reference; code that
// includes this header need not pull in property_writer.h.
class PropertyWriter;

struct BaseOP {
  // 0 means not set yet: SensersHelper::SendMessage replaces it with the milliseconds since the
  // helper awoke. Any other value is kept as given.
  double launch_time = 0.0;

  // Virtual so that deleting a derived record through a BaseOP pointer is well defined.
  virtual ~BaseOP() = default;
  // The record's JSON object on one line.
  std::string ToJson() const;
  // Writes the inherited fields, then this record's own.
  virtual void WriteFields(PropertyWriter& writer) const;
};

struct OnGameStartOP : BaseOP {
  std::string game_play_id;
  std::string game_play_name;

  void WriteFields(PropertyWriter& writer) const override;
};

// The end event repeats the start event's id and name, so both carry the same game_play keys.
struct OnGameEndOP : OnGameStartOP {
  bool game_win = false;
  bool game_break = false;
  double play_duration = 0.0;
  double game_score = 0.0;
  std::vector<std::string> game_replay;

  void WriteFields(PropertyWriter& writer) const override;
};

// Also used unchanged for the banner and interstitial events, so their scene appears under the
// video_scene keys too.
struct OnAdShowOP : BaseOP {
  std::string video_scene_id;
  std::string video_scene_name;

  void WriteFields(PropertyWriter& writer) const override;
};

struct OnAdWatchOP : OnAdShowOP {
  bool video_show_success = false;
  std::string video_fail_code;

  void WriteFields(PropertyWriter& writer) const override;
};

struct OnAdCompleteOP : OnAdShowOP {
  bool video_watch_success = false;

  void WriteFields(PropertyWriter& writer) const override;
};

struct OnNavShowOP : BaseOP {
  std::string ad_scene_id;
  std::string ad_scene_name;
  std::string ad_id;
  std::string ad_name;
  std::string ad_nav_id;
  std::string ad_nav_name;

  void WriteFields(PropertyWriter& writer) const override;
};

// Adds nothing: its JSON has the same keys as OnNavShowOP, and the event name it is sent under
// tells the two apart.
struct OnNavClickOP : OnNavShowOP {};

struct OnNavCompleteOP : OnNavShowOP {
  bool ad_nav_success = false;

  void WriteFields(PropertyWriter& writer) const override;
};

struct OnShareShowOP : BaseOP {
  std::string share_scene_id;
  std::string share_scene_name;
  std::string share_id;
  std::string share_title;

  void WriteFields(PropertyWriter& writer) const override;
};

// Same keys as OnShareShowOP, again told apart by the event name.
struct OnShareOpenOP : OnShareShowOP {};

struct OnShareCompleteOP : OnShareShowOP {
  bool share_success = false;

  void WriteFields(PropertyWriter& writer) const override;
};

struct OnCustomOP : BaseOP {
  std::string custom_event_id;
  std::string custom_event_name;
  std::string custom_scene_id;
  std::string custom_scene_name;
  std::vector<std::string> custom_data;
  std::string custom_string;
  double custom_value = 0.0;

  void WriteFields(PropertyWriter& writer) const override;
};

struct OnButtonClickOP : BaseOP {
  std::string button_name;
  std::string button_path;

  void WriteFields(PropertyWriter& writer) const override;
};

struct OnWindowShowOP : BaseOP {
  std::string window_name;
  std::string window_path;

  void WriteFields(PropertyWriter& writer) const override;
};

struct OnTaskChangedOP : BaseOP {
  std::string task_id;
  std::string task_name;
  std::string task_status;
  std::string task_scene_id;
  std::string task_scene_name;

  void WriteFields(PropertyWriter& writer) const override;
};

struct OnLaunchStepOP : BaseOP {
  std::string launch_id;
  std::string launch_name;
  // Separate from the inherited launch_time; both are written, launch_time first.
  double launch_step_time = 0.0;
  std::string launch_prev_id;

  void WriteFields(PropertyWriter& writer) const override;
};

struct OnLoadCompleteOP : BaseOP {
  std::string file_name;
  std::string load_url;
  double load_time = 0.0;
  double load_retry = 0.0;
  bool load_success = false;

  void WriteFields(PropertyWriter& writer) const override;
};

struct OnAbilityChangedOP : BaseOP {
  std::string ability_id;
  std::string ability_name;
  double changed_before = 0.0;
  double changed_value = 0.0;
  double changed_after = 0.0;
  std::string changed_after_name;
  std::string changed_scene_id;
  std::string changed_scene_name;

  void WriteFields(PropertyWriter& writer) const override;
};

struct OnStateChangedOP : BaseOP {
  std::string state_id;
  std::string state_name;
  std::string state_changed_before;
  std::string state_changed_after;
  std::string changed_scene_id;
  std::string changed_scene_name;

  void WriteFields(PropertyWriter& writer) const override;
};

struct OnGuideStepOP : BaseOP {
  std::string guide_id;
  std::string guide_type;
  std::string guide_scene_id;
  std::string guide_scene_name;

  void WriteFields(PropertyWriter& writer) const override;
};

struct OnTimedOP : BaseOP {
  std::string timed_event_id;
  std::string timed_event_name;
  std::string timed_scene_id;
  std::string timed_scene_name;
  double timed_value = 0.0;

  void WriteFields(PropertyWriter& writer) const override;
};

struct OnErrorOP : BaseOP {
  std::string err_type;
  std::string err_id;
  std::string err_msg;

  void WriteFields(PropertyWriter& writer) const override;
};

// The shared properties sent once, not a structured record.
struct CommonOP {
  // SensersHelper::InitHelper fills app_vers, app_id and app_code; the other members go out with
  // the defaults given here.
  std::string app_type = "app";
  std::string app_vers;
  std::string app_channel;
  std::string app_id;
  std::string app_code;
  std::string app_platform;
  std::string area = "2";

  std::string ToJson() const;
};

}  // namespace Popvale
