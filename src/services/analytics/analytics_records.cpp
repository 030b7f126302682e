/*
 * Turns each analytics record into its JSON text. ToJson runs the virtual WriteFields on a new
 * PropertyWriter; an override first calls its direct parent's WriteFields and then adds its own
 * keys, so a chain such as game end, game start, base fills one flat object from the root down.
 * The key strings are written out by hand beside the members, so renaming a member does not rename
 * its key, and a new member stays out of the JSON until a line here writes it.
 */
#include "services/analytics/analytics_records.h"

#include "services/analytics/property_writer.h"

namespace Popvale {

// The writer lives for one call, so two calls share no state. WriteFields is virtual, so a record
// held as BaseOP& still yields its full set of fields: an OnErrorOP gives launch_time, err_type,
// err_id and err_msg.
std::string BaseOP::ToJson() const {
  PropertyWriter writer;
  WriteFields(writer);
  return writer.Json();
}

// The root of each WriteFields chain, which is why launch_time comes first in a record's JSON. It
// is written even when it is 0, so it has to be stamped before ToJson runs.
void BaseOP::WriteFields(PropertyWriter& writer) const { writer.Number("launch_time", launch_time); }

void OnGameStartOP::WriteFields(PropertyWriter& writer) const {
  BaseOP::WriteFields(writer);
  writer.Text("game_play_id", game_play_id);
  writer.Text("game_play_name", game_play_name);
}

// Calls the game start version rather than BaseOP's, which brings in launch_time and the two
// game_play keys in one step.
void OnGameEndOP::WriteFields(PropertyWriter& writer) const {
  OnGameStartOP::WriteFields(writer);
  writer.Flag("game_win", game_win);
  writer.Flag("game_break", game_break);
  writer.Number("play_duration", play_duration);
  writer.Number("game_score", game_score);
  // An empty list is written as an empty array, so the key is present either way.
  writer.TextList("game_replay", game_replay);
}

void OnAdShowOP::WriteFields(PropertyWriter& writer) const {
  BaseOP::WriteFields(writer);
  writer.Text("video_scene_id", video_scene_id);
  writer.Text("video_scene_name", video_scene_name);
}

// Builds on the ad show fields, so the order is launch_time, the two video_scene keys, then the
// result and its fail code.
void OnAdWatchOP::WriteFields(PropertyWriter& writer) const {
  OnAdShowOP::WriteFields(writer);
  writer.Flag("video_show_success", video_show_success);
  writer.Text("video_fail_code", video_fail_code);
}

void OnAdCompleteOP::WriteFields(PropertyWriter& writer) const {
  OnAdShowOP::WriteFields(writer);
  writer.Flag("video_watch_success", video_watch_success);
}

void OnNavShowOP::WriteFields(PropertyWriter& writer) const {
  BaseOP::WriteFields(writer);
  writer.Text("ad_scene_id", ad_scene_id);
  writer.Text("ad_scene_name", ad_scene_name);
  writer.Text("ad_id", ad_id);
  writer.Text("ad_name", ad_name);
  writer.Text("ad_nav_id", ad_nav_id);
  writer.Text("ad_nav_name", ad_nav_name);
}

// OnNavClickOP has no override and so writes just what OnNavShowOP does; this one adds a single
// flag after the same seven keys.
void OnNavCompleteOP::WriteFields(PropertyWriter& writer) const {
  OnNavShowOP::WriteFields(writer);
  writer.Flag("ad_nav_success", ad_nav_success);
}

void OnShareShowOP::WriteFields(PropertyWriter& writer) const {
  BaseOP::WriteFields(writer);
  writer.Text("share_scene_id", share_scene_id);
  writer.Text("share_scene_name", share_scene_name);
  writer.Text("share_id", share_id);
  writer.Text("share_title", share_title);
}

void OnShareCompleteOP::WriteFields(PropertyWriter& writer) const {
  OnShareShowOP::WriteFields(writer);
  writer.Flag("share_success", share_success);
}

void OnCustomOP::WriteFields(PropertyWriter& writer) const {
  BaseOP::WriteFields(writer);
  writer.Text("custom_event_id", custom_event_id);
  writer.Text("custom_event_name", custom_event_name);
  writer.Text("custom_scene_id", custom_scene_id);
  writer.Text("custom_scene_name", custom_scene_name);
  writer.TextList("custom_data", custom_data);
  writer.Text("custom_string", custom_string);
  writer.Number("custom_value", custom_value);
}

void OnButtonClickOP::WriteFields(PropertyWriter& writer) const {
  BaseOP::WriteFields(writer);
  writer.Text("button_name", button_name);
  writer.Text("button_path", button_path);
}

void OnWindowShowOP::WriteFields(PropertyWriter& writer) const {
  BaseOP::WriteFields(writer);
  writer.Text("window_name", window_name);
  writer.Text("window_path", window_path);
}

void OnTaskChangedOP::WriteFields(PropertyWriter& writer) const {
  BaseOP::WriteFields(writer);
  writer.Text("task_id", task_id);
  writer.Text("task_name", task_name);
  writer.Text("task_status", task_status);
  writer.Text("task_scene_id", task_scene_id);
  writer.Text("task_scene_name", task_scene_name);
}

void OnLaunchStepOP::WriteFields(PropertyWriter& writer) const {
  BaseOP::WriteFields(writer);
  writer.Text("launch_id", launch_id);
  writer.Text("launch_name", launch_name);
  writer.Number("launch_step_time", launch_step_time);
  writer.Text("launch_prev_id", launch_prev_id);
}

void OnLoadCompleteOP::WriteFields(PropertyWriter& writer) const {
  BaseOP::WriteFields(writer);
  writer.Text("file_name", file_name);
  writer.Text("load_url", load_url);
  writer.Number("load_time", load_time);
  writer.Number("load_retry", load_retry);
  writer.Flag("load_success", load_success);
}

void OnAbilityChangedOP::WriteFields(PropertyWriter& writer) const {
  BaseOP::WriteFields(writer);
  writer.Text("ability_id", ability_id);
  writer.Text("ability_name", ability_name);
  // The three numbers are written as given; nothing here derives changed_after from changed_before
  // and changed_value.
  writer.Number("changed_before", changed_before);
  writer.Number("changed_value", changed_value);
  writer.Number("changed_after", changed_after);
  writer.Text("changed_after_name", changed_after_name);
  writer.Text("changed_scene_id", changed_scene_id);
  writer.Text("changed_scene_name", changed_scene_name);
}

void OnStateChangedOP::WriteFields(PropertyWriter& writer) const {
  BaseOP::WriteFields(writer);
  writer.Text("state_id", state_id);
  writer.Text("state_name", state_name);
  writer.Text("state_changed_before", state_changed_before);
  writer.Text("state_changed_after", state_changed_after);
  // The two changed_scene keys also occur in the ability record; a new spelling has to be made in
  // both places to keep them alike.
  writer.Text("changed_scene_id", changed_scene_id);
  writer.Text("changed_scene_name", changed_scene_name);
}

void OnGuideStepOP::WriteFields(PropertyWriter& writer) const {
  BaseOP::WriteFields(writer);
  writer.Text("guide_id", guide_id);
  writer.Text("guide_type", guide_type);
  writer.Text("guide_scene_id", guide_scene_id);
  writer.Text("guide_scene_name", guide_scene_name);
}

void OnTimedOP::WriteFields(PropertyWriter& writer) const {
  BaseOP::WriteFields(writer);
  writer.Text("timed_event_id", timed_event_id);
  writer.Text("timed_event_name", timed_event_name);
  writer.Text("timed_scene_id", timed_scene_id);
  writer.Text("timed_scene_name", timed_scene_name);
  writer.Number("timed_value", timed_value);
}

void OnErrorOP::WriteFields(PropertyWriter& writer) const {
  BaseOP::WriteFields(writer);
  writer.Text("err_type", err_type);
  writer.Text("err_id", err_id);
  writer.Text("err_msg", err_msg);
}

// CommonOP does not derive from BaseOP, so this fills the writer directly and there is no
// launch_time key. Members left empty are still written, as empty strings.
std::string CommonOP::ToJson() const {
  PropertyWriter writer;
  writer.Text("app_type", app_type);
  writer.Text("app_vers", app_vers);
  writer.Text("app_channel", app_channel);
  writer.Text("app_id", app_id);
  writer.Text("app_code", app_code);
  writer.Text("app_platform", app_platform);
  writer.Text("area", area);
  return writer.Json();
}

}  // namespace Popvale
