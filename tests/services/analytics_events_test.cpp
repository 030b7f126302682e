// Every structured event: the operation, the event name it goes out under and the exact properties text, keys in
// order. Arguments are all different so a swapped argument shows. launch_time is 0 in the table (the helper is
// made in the same frame as the event, so the milliseconds since its start are 0).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

#include "services/analytics/analytics_records.h"
#include "services/analytics_fixture.h"

namespace Popvale::analytics_test {
namespace {

// Checks the exact text that analytics operations send. A table pairs a call on the helper with
// the event name and properties it must produce, and one test plays the rows, each through a new
// fixture whose sender records what arrives. Separate tests cover what does not fit such a row:
// calls that send two events, a launch time that depends on elapsed frames, and a record turned
// into JSON with no helper or sender involved. The table comparison is on whole strings, so key
// order and number format count as much as the values.
struct EventCase {
  // Only labels a failure through the trace; it is not compared with anything, so a wrong name
  // here would not fail the test.
  const char* operation;
  // Takes the helper as a parameter and captures nothing, because the table outlives each fixture
  // and a row must run against the helper of the engine made for it.
  std::function<void(SensersHelper&)> send;
  // Can differ from the operation: OnNavShow goes out as ADShow and LogError as Error.
  const char* event;
  // Compared character by character, so whole numbers need their ".0": a score of 5600 is expected
  // as 5600.0. Long texts are split into adjacent raw literals, which are joined with nothing
  // between them, so the comma at a break has to sit inside one of the pieces.
  const char* json;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<EventCase>& Cases() {
  static const std::vector<EventCase> cases = {
      {"OnLaunchStep", [](SensersHelper& s) { s.OnLaunchStep("3", "5分钟发送", 5, 2, "2"); }, "LaunchStep",
       R"({"launch_time":5.0,"launch_id":"3","launch_name":"5分钟发送","launch_step_time":2.0,"launch_prev_id":"2"})"},
      {"OnGameStart", [](SensersHelper& s) { s.OnGameStart("11003", "第3关"); }, "GameStart",
       R"({"launch_time":0.0,"game_play_id":"11003","game_play_name":"第3关"})"},
      {"OnGameEnd", [](SensersHelper& s) { s.OnGameEnd("11004", true, false, "第4关", 61234, 5600, {"Score: 5600"}); },
       "GameEnd",
       R"({"launch_time":0.0,"game_play_id":"11004","game_play_name":"第4关","game_win":true,"game_break":false,)"
       R"("play_duration":61234.0,"game_score":5600.0,"game_replay":["Score: 5600"]})"},
      {"OnVideoShow", [](SensersHelper& s) { s.OnVideoShow("11002", "第2关"); }, "VideoShow",
       R"({"launch_time":0.0,"video_scene_id":"11002","video_scene_name":"第2关"})"},
      {"OnVideoWatch", [](SensersHelper& s) { s.OnVideoWatch(false, "Shop", "ShopName", "34"); }, "VideoWatch",
       R"({"launch_time":0.0,"video_scene_id":"Shop","video_scene_name":"ShopName","video_show_success":false,)"
       R"("video_fail_code":"34"})"},
      {"OnVideoComplete", [](SensersHelper& s) { s.OnVideoComplete(true, "Shop", "ShopName"); }, "VideoComplete",
       R"({"launch_time":0.0,"video_scene_id":"Shop","video_scene_name":"ShopName","video_watch_success":true})"},
      {"OnBannerShow", [](SensersHelper& s) { s.OnBannerShow("WinPopup", "WinName"); }, "BannerShow",
       R"({"launch_time":0.0,"video_scene_id":"WinPopup","video_scene_name":"WinName"})"},
      {"OnBannerHide", [](SensersHelper& s) { s.OnBannerHide("LosePopup", "LoseName"); }, "BannerHide",
       R"({"launch_time":0.0,"video_scene_id":"LosePopup","video_scene_name":"LoseName"})"},
      {"OnWindowShow", [](SensersHelper& s) { s.OnWindowShow("LevelScreen", "Path/LevelScreen"); }, "WindowShow",
       R"({"launch_time":0.0,"window_name":"LevelScreen","window_path":"Path/LevelScreen"})"},
      {"OnButtonClick", [](SensersHelper& s) { s.OnButtonClick("btn_Close", "ui://Common/btn"); }, "ButtonClick",
       R"({"launch_time":0.0,"button_name":"btn_Close","button_path":"ui://Common/btn"})"},
      {"OnShareShow", [](SensersHelper& s) { s.OnShareShow("id", "title", "sceneId", "sceneName"); }, "ShareShow",
       R"({"launch_time":0.0,"share_scene_id":"sceneId","share_scene_name":"sceneName","share_id":"id",)"
       R"("share_title":"title"})"},
      {"OnShareOpen", [](SensersHelper& s) { s.OnShareOpen("id", "title", "sceneId", "sceneName"); }, "ShareOpen",
       R"({"launch_time":0.0,"share_scene_id":"sceneId","share_scene_name":"sceneName","share_id":"id",)"
       R"("share_title":"title"})"},
      {"OnShareComplete", [](SensersHelper& s) { s.OnShareComplete("id", true, "title", "sceneId", "sceneName"); },
       "ShareComplete",
       R"({"launch_time":0.0,"share_scene_id":"sceneId","share_scene_name":"sceneName","share_id":"id",)"
       R"("share_title":"title","share_success":true})"},
      {"OnNavShow", [](SensersHelper& s) { s.OnNavShow("ad", "nav", "scene", "sceneName", "adName", "navName"); },
       "ADShow",
       R"({"launch_time":0.0,"ad_scene_id":"scene","ad_scene_name":"sceneName","ad_id":"ad","ad_name":"adName",)"
       R"("ad_nav_id":"nav","ad_nav_name":"navName"})"},
      {"OnNavClick", [](SensersHelper& s) { s.OnNavClick("ad", "nav", "scene", "sceneName", "adName", "navName"); },
       "ADClick",
       R"({"launch_time":0.0,"ad_scene_id":"scene","ad_scene_name":"sceneName","ad_id":"ad","ad_name":"adName",)"
       R"("ad_nav_id":"nav","ad_nav_name":"navName"})"},
      {"OnNavComplete",
       [](SensersHelper& s) { s.OnNavComplete(false, "ad", "nav", "scene", "sceneName", "adName", "navName"); },
       "ADComplete",
       R"({"launch_time":0.0,"ad_scene_id":"scene","ad_scene_name":"sceneName","ad_id":"ad","ad_name":"adName",)"
       R"("ad_nav_id":"nav","ad_nav_name":"navName","ad_nav_success":false})"},
      {"OnLoadComplete", [](SensersHelper& s) { s.OnLoadComplete("L3", "url", 12.5, 2, true); }, "LoadComplete",
       R"({"launch_time":0.0,"file_name":"L3","load_url":"url","load_time":12.5,"load_retry":2.0,)"
       R"("load_success":true})"},
      {"OnAbilityChanged",
       [](SensersHelper& s) { s.OnAbilityChanged("coins", 150, "c1", 100, 50, "many", "Shop", "ShopName"); },
       "AbilityChanged",
       R"({"launch_time":0.0,"ability_id":"c1","ability_name":"coins","changed_before":100.0,)"
       R"("changed_value":50.0,"changed_after":150.0,"changed_after_name":"many","changed_scene_id":"Shop",)"
       R"("changed_scene_name":"ShopName"})"},
      {"OnStateChanged", [](SensersHelper& s) { s.OnStateChanged("sound", "off", "s1", "on", "Pause", "PauseName"); },
       "StateChanged",
       R"({"launch_time":0.0,"state_id":"s1","state_name":"sound","state_changed_before":"on",)"
       R"("state_changed_after":"off","changed_scene_id":"Pause","changed_scene_name":"PauseName"})"},
      {"OnTaskChanged", [](SensersHelper& s) { s.OnTaskChanged("t1", "done", "task", "Map", "MapName"); },
       "TaskChanged",
       R"({"launch_time":0.0,"task_id":"t1","task_name":"task","task_status":"done","task_scene_id":"Map",)"
       R"("task_scene_name":"MapName"})"},
      {"OnGuideStep", [](SensersHelper& s) { s.OnGuideStep("g1", "tap", "Level", "LevelName"); }, "GuideStep",
       R"({"launch_time":0.0,"guide_id":"g1","guide_type":"tap","guide_scene_id":"Level",)"
       R"("guide_scene_name":"LevelName"})"},
      {"OnCustom",
       [](SensersHelper& s) {
         // Call order and key order differ here: the name is passed first and the id fifth, yet
         // the id leads the custom keys. 7.25 has an exact binary form, so no rounding shows in
         // its text.
         s.OnCustom("name", "text", 7.25, {"a", "b"}, "id", "scene", "sceneName");
       },
       "Custom",
       R"({"launch_time":0.0,"custom_event_id":"id","custom_event_name":"name","custom_scene_id":"scene",)"
       R"("custom_scene_name":"sceneName","custom_data":["a","b"],"custom_string":"text","custom_value":7.25})"},
      {"OnTimed", [](SensersHelper& s) { s.OnTimed("t1", 3.5, "timer", "scene", "sceneName"); }, "Timed",
       R"({"launch_time":0.0,"timed_event_id":"t1","timed_event_name":"timer","timed_scene_id":"scene",)"
       R"("timed_scene_name":"sceneName","timed_value":3.5})"},
      {"LogError", [](SensersHelper& s) { s.LogError("type", "id", "message"); }, "Error",
       R"({"launch_time":0.0,"err_type":"type","err_id":"id","err_msg":"message"})"},
  };
  return cases;
}

TEST(AnalyticsEvents, EachOperationSendsItsRecordToSensorsWithPropertiesInOrder) {
  for (const EventCase& c : Cases()) {
    // The rows share the assertions below, so without the trace a failure would not tell which
    // operation it belongs to.
    SCOPED_TRACE(c.operation);
    // Made anew for each row: the recorded list starts empty, and the helper starts in the frame
    // of its event, which keeps launch_time at 0.
    AnalyticsFixture fixture;
    c.send(*fixture.Sensers());
    // Catches an operation that sends nothing or sends twice, and guards the index below. Being an
    // ASSERT, it ends the whole test, so later rows do not run after a wrong count.
    ASSERT_EQ(fixture.sender.events.size(), 1u);
    // The parentheses around the braced value are needed, since the preprocessor would otherwise
    // split the macro arguments at its commas.
    EXPECT_EQ(fixture.sender.events[0], (SentEvent{"Sensors", c.event, c.json}));
  }
}

// These two stay out of the table because each call yields two events, while a table row must
// yield exactly one. The named event goes to firebase first, then the structured one to Sensors.
TEST(AnalyticsEvents, InterstitialReportsSendTheirNamedEventFirst) {
  AnalyticsFixture fixture;
  fixture.Sensers()->OnInterstitialShow("WinPopup", "WinPopup");
  fixture.Sensers()->OnInterstitialHide("PausePopup", "PausePopup-Retry");
  // Vectors compare element by element, so this fixes the order within each pair as well as the
  // total of four events.
  const std::vector<SentEvent> expected = {
      {"firebase", "popup_start", ""},
      {"Sensors", "InterstitialShow",
       R"({"launch_time":0.0,"video_scene_id":"WinPopup","video_scene_name":"WinPopup"})"},
      {"firebase", "popup_end", ""},
      {"Sensors", "InterstitialHide",
       R"({"launch_time":0.0,"video_scene_id":"PausePopup","video_scene_name":"PausePopup-Retry"})"},
  };
  // The shipped settings hold no tokens, so "popup_start" / "popup_end" send nothing to the token service.
  EXPECT_EQ(fixture.sender.events, expected);
}

TEST(AnalyticsEvents, LaunchTimeIsFilledOnlyWhenZero) {
  AnalyticsFixture fixture;
  // Without this call the helper would first be made after the frames below, and the time since
  // its start would be 0 again.
  fixture.Sensers();  // the start time is taken now
  fixture.runner.StepFrames(61);
  const double now = fixture.engine.GetTime().realtimeSinceStartup;
  // Makes sure the clock has really moved; with no time passed, a filled launch_time would look
  // the same as one left at 0.
  ASSERT_GT(now, 0.9);
  // No frame is stepped from here on, so the events below all see the same clock value.
  fixture.Sensers()->OnWindowShow("w", "p");
  // The first launch step carries 0 minutes, so it gets the milliseconds since start like any other event.
  fixture.Sensers()->OnLaunchStep("0", "0分钟发送", 0, 0, "0");
  // Carries 1 minute, which is not zero, so the value must go out as 1.0 and not be replaced by
  // the milliseconds.
  fixture.Sensers()->OnLaunchStep("1", "1分钟发送", 1, 1, "0");
  ASSERT_EQ(fixture.sender.events.size(), 3u);
  // The cast drops the fraction: 1.0166 seconds would give 1016.6 and then "1016.0". Time since
  // startup can stand for time since the helper's start because the helper was made before the
  // first step.
  const std::string ms = std::to_string(int64_t(now * 1000.0)) + ".0";
  EXPECT_EQ(fixture.sender.events[0].properties,
            R"({"launch_time":)" + ms + R"(,"window_name":"w","window_path":"p"})");
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // the text begins with this prefix. The remaining keys of a launch step are covered by the
  // table.
  EXPECT_EQ(fixture.sender.events[1].properties.rfind(R"({"launch_time":)" + ms + ",", 0), 0u);
  EXPECT_EQ(fixture.sender.events[2].properties.rfind(R"({"launch_time":1.0,)", 0), 0u);
}

// Calls ToJson on a bare record, so no helper fills launch_time and the result shows the
// conversion alone.
TEST(AnalyticsRecords, TextsThatAreNotUtf8AndNumbersThatAreNotFiniteStillMakeJson) {
  OnCustomOP op;
  // The byte 0xff can't occur in valid UTF-8. The space after it also ends the hex escape, which
  // would otherwise take in any hex digits that follow.
  op.custom_string = std::string("bad \xff byte");
  // JSON has no notation for NaN or infinity, so both numbers are expected as 0.0.
  op.custom_value = std::numeric_limits<double>::quiet_NaN();
  op.launch_time = std::numeric_limits<double>::infinity();
  // The bad byte becomes U+FFFD, whose UTF-8 bytes are EF BF BD. The text uses ordinary literals
  // because a raw one would leave those escapes unprocessed. Fields that were not set still
  // appear, as empty texts and an empty list.
  EXPECT_EQ(op.ToJson(),
            "{\"launch_time\":0.0,\"custom_event_id\":\"\",\"custom_event_name\":\"\",\"custom_scene_id\":\"\","
            "\"custom_scene_name\":\"\",\"custom_data\":[],\"custom_string\":\"bad \xEF\xBF\xBD byte\","
            "\"custom_value\":0.0}");
}

}  // namespace
}  // namespace Popvale::analytics_test
