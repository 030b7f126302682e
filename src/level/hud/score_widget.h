#pragma once
// The score in the HUD: the score text, the progress bar filled in whole percent of the three-star score, and the
// three star markers along the bar.
//
//   Fill(s1, s2, s3)        level set-up: bar empty, thresholds kept, the three markers off, UpdateProgressBar(0),
//                           then no star reached
//   GetProgressValue(v)     v x 100 / s3 in integer division (0 when s3 is 0)
//   UpdateProgressBar(s)    the text shows s; the bar fills GetProgressValue(s) % (full above 100 %); each star
//                           whose threshold s reaches for the first time in this attempt, in the order 1, 2, 3, is
//                           marked reached, plays "StarProgressBar" and lights its marker; then the markers are
//                           placed: star 1 at bar x + w x GetProgressValue(s1) / 100 - kMarkerShift, star 2 the
//                           same with s2, star 3 at bar x + w - kMarkerShift (local x of the markers' group, which
//                           sits kMarkerShift to the right of the bar's parent origin, so each marker stands over
//                           its threshold on the bar).

#include <array>
#include <cstdint>
#include <string>

#include "platform/core/math.h"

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
  // Its centre in its parent's space.
  void SetCentre(engine::Vec2 centre);
  engine::Vec2 Centre() const;

 private:
  engine::ui::UiImage* image_ = nullptr;
  bool on_ = false;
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

  void Build(engine::ui::UiObject& parent, const Layout& layout);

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

 private:
  void PlaceMarkers();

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
};

}  // namespace Popvale
