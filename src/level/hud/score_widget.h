#pragma once
// The score in the HUD: the score text, the progress bar filled in whole percent of the three-star score, and the
// three star markers along the bar.
//
//   Fill(s1, s2, s3)        level set-up: bar empty, thresholds kept, the three markers off, UpdateProgressBar(0),
//                           then no star reached
//   GetProgressValue(v)     v x 100 / s3 in integer division (0 when s3 is 0)
//   UpdateProgressBar(s)    the text shows s; the bar fills GetProgressValue(s) % (full above 100 %); each star
//                           whose threshold s reaches for the first time in this attempt, in the order 1, 2, 3, is
//                           marked reached, plays "StarProgressBar" and sends a star flying to its marker
//                           (SpawnFlyStar); then the markers are
//                           placed: star 1 at bar x + w x GetProgressValue(s1) / 100 - kMarkerShift, star 2 the
//                           same with s2, star 3 at bar x + w - kMarkerShift (local x of the markers' group, which
//                           sits kMarkerShift to the right of the bar's parent origin, so each marker stands over
//                           its threshold on the bar).
//   SpawnFlyStar(star)      a copy of the fly star in the fly layer at (its x, screen height / 2.6 below the top),
//                           alpha 0. It fades in over 渐显时间 (0.2 s), then follows the Catmull-Rom path (10 samples
//                           a segment) through its place, its place + 路径点 (world units, y up) and the marker over
//                           飞行时间 (2.0 s); from 缩放时间 (0.5 s) after it starts it shrinks to 0.5 over 0.5 s. At
//                           the end the marker lights (Activate), plays "Achieved" (a pop) and its burst, and the
//                           copy goes. Fill stops every star still flying.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/tween/catmull_rom_path.h"

namespace engine::ui {
class UiGroup;
class UiImage;
class UiObject;
class UiText;
}  // namespace engine::ui

namespace Popvale {

class ClipBox;

// A star marker: OffSprite on creation, OnSprite once activated.
class ScoreStarWidget {
 public:
  static constexpr const char* kOnSprite = "UI_Star";
  static constexpr const char* kOffSprite = "UI_StarEmpty";

  void Build(engine::ui::UiObject& parent, std::string name, float size);
  void Activate();
  void Deactivate();
  bool IsOn() const { return on_; }
  engine::ui::UiImage* Image() const { return image_; }
  // The "Achieved" pop: the marker swells and settles over kAchievedSeconds while its burst fades.
  static constexpr float kAchievedSeconds = 0.5f;
  void PlayAchieved();
  void Advance(float seconds);
  // How often "Achieved" was played since the last Deactivate.
  int AchievedCount() const { return achieved_; }
  // Its centre in its parent's space.
  void SetCentre(engine::Vec2 centre);
  engine::Vec2 Centre() const;

 private:
  engine::ui::UiImage* image_ = nullptr;
  engine::ui::UiImage* burst_ = nullptr;
  bool on_ = false;
  int achieved_ = 0;
  float achievedTime_ = -1.0f;  // < 0: not playing
};

class ScoreWidget {
 public:
  static constexpr float kMarkerShift = 165.0f;
  static constexpr const char* kStarSound = "StarProgressBar";

  struct Layout {
    engine::Vec2 textCentre;
    float textSize = 56.0f;
    engine::Vec2 barTopLeft;
    engine::Vec2 barSize;
    float markerSize = 76.0f;
  };

  static constexpr float kFlyFadeIn = 0.2f;       // 渐显时间
  static constexpr float kFlyTime = 2.0f;         // 飞行时间
  static constexpr float kFlyShrinkStart = 0.5f;  // 缩放时间
  static constexpr float kFlyShrinkTime = 0.5f;
  static constexpr float kFlyShrinkTo = 0.5f;
  static constexpr engine::Vec3 kFlyWaypoint = {0.5f, -1.0f, 0.0f};  // 路径点

  // `flyLayer` covers the design (1080 x 1920, at the view's origin, unscaled) over the band: the stars fly there.
  void Build(engine::ui::UiObject& parent, engine::ui::UiObject& flyLayer, const Layout& layout);
  // Design pixels per world unit (the fly star's waypoint is in world units).
  void SetPixelsPerUnit(float pixels) { pixelsPerUnit_ = pixels; }
  // The stars in flight and the markers' pops move on.
  void Advance(float seconds);

  void Fill(int score1, int score2, int score3);
  void UpdateProgressBar(int score);
  int GetProgressValue(int value) const;

  // What it shows.
  std::string ScoreText() const;
  // The bar's fill, 0 .. 1 in whole-percent steps.
  float FillAmount() const { return fill_; }
  bool StarAchieved(int star) const;  // star 1 .. 3
  const ScoreStarWidget& Star(int star) const;  // star 1 .. 3
  // Where a marker's centre stands along the bar, as a fraction of the bar's width from its left end.
  float MarkerAlongBar(int star) const;

  // A star flying to its marker (1 .. 3), its copy of the fly star and how long it has flown.
  struct FlyStar {
    size_t star = 0;
    engine::ui::UiImage* image = nullptr;
    engine::CatmullRomPath path;
    float time = 0.0f;
  };
  // The stars flying now, in the order they were sent.
  const std::vector<FlyStar>& FlyingStars() const { return flying_; }

 private:
  void PlaceMarkers();
  void SpawnFlyStar(size_t star);
  // A marker's centre in the fly layer's space.
  engine::Vec2 MarkerInFlyLayer(size_t star) const;

  engine::ui::UiText* scoreText_ = nullptr;
  engine::ui::UiImage* barTrack_ = nullptr;
  ClipBox* barFill_ = nullptr;
  engine::ui::UiGroup* markers_ = nullptr;
  std::array<ScoreStarWidget, 3> stars_;
  std::array<int32_t, 3> thresholds_ = {0, 0, 0};
  std::array<bool, 3> achieved_ = {false, false, false};
  float fill_ = 0.0f;
  engine::Vec2 barPosition_;
  float barWidth_ = 0.0f;
  engine::ui::UiObject* flyLayer_ = nullptr;
  float pixelsPerUnit_ = 100.0f;
  std::vector<FlyStar> flying_;
};

}  // namespace Popvale
