/*
 * Turns a score into the text, the filled share of the bar and the lighting of the star markers.
 * Fill stores the thresholds and resets the display for an attempt, and UpdateProgressBar measures
 * later scores against them. A threshold reached for the first time is recorded at once, but its
 * marker stays dark while a star flies to it; Advance moves that star, then lights and pops the
 * marker when it lands. Build comes first, because it creates the pictures that the other steps
 * move. The UI tree owns those pictures, and the widgets keep plain pointers to them.
 */
#include "level/hud/score_widget.h"

#include <algorithm>
#include <memory>

#include "game/sound_player.h"
#include "level/hud/clip_box.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "platform/tween/ease.h"

namespace Popvale {

namespace {
constexpr engine::Color kScoreColor = {1.0f, 0.98f, 0.9f, 1.0f};
constexpr engine::Color kScoreOutline = {0.1f, 0.06f, 0.28f, 1.0f};
// The bar pictures' rounded ends, for 9-slicing (design pixels).
constexpr float kBarSlice = 22.0f;
// Where a fly star appears: its x, and this share of the screen's height below the top.
constexpr float kFlyStartX = 540.0f;
// On a layer 1920 pixels high this is about 738 pixels down.
constexpr float kFlyStartDepth = 1.0f / 2.6f;
constexpr float kFlyStarSize = 120.0f;
// A marker's burst, in marker sizes, and how far the marker swells when reached.
constexpr float kBurstSize = 2.2f;
constexpr float kPopScale = 1.35f;
}  // namespace

void ScoreStarWidget::Build(engine::ui::UiObject& parent, std::string name, float size) {
  // The burst sits behind the marker, hidden until the marker is reached.
  auto burst = std::make_unique<engine::ui::UiImage>();
  burst->SetName(name + "Particles");
  burst->SetSprite("UI_Rays");
  burst->SetSize({size * kBurstSize, size * kBurstSize});
  burst->SetVisible(false);
  burst_ = static_cast<engine::ui::UiImage*>(parent.AddChild(std::move(burst)));
  auto image = std::make_unique<engine::ui::UiImage>();
  // The name is moved away here, so the burst has to take its copy first.
  image->SetName(std::move(name));
  image->SetSize({size, size});
  image_ = static_cast<engine::ui::UiImage*>(parent.AddChild(std::move(image)));
  // Also gives the new marker its first sprite, which nothing above sets.
  Deactivate();
}

void ScoreStarWidget::Activate() {
  on_ = true;
  if (image_) image_->SetSprite(kOnSprite);
}

// Cuts a running pop short. A negative time makes Advance return early, so the scale and the burst
// must be put back here.
void ScoreStarWidget::Deactivate() {
  on_ = false;
  achieved_ = 0;
  achievedTime_ = -1.0f;
  if (image_) {
    image_->SetSprite(kOffSprite);
    image_->SetScale({1.0f, 1.0f});
  }
  if (burst_) burst_->SetVisible(false);
}

void ScoreStarWidget::PlayAchieved() {
  ++achieved_;
  achievedTime_ = 0.0f;
  if (burst_) {
    burst_->SetVisible(true);
    burst_->SetAlpha(1.0f);
  }
  // A zero step applies the opening pose now: marker at scale 1, burst at 0.6 and opaque.
  // Otherwise the burst would appear at whatever scale it last had.
  Advance(0.0f);
}

void ScoreStarWidget::Advance(float seconds) {
  if (achievedTime_ < 0.0f || !image_) return;
  achievedTime_ += seconds;
  const float t = std::min(1.0f, achievedTime_ / kAchievedSeconds);
  // Up to kPopScale in the first third, back to 1 after; the burst grows and fades all along.
  const float swell = t < 1.0f / 3.0f ? engine::EaseValue(engine::Ease::OutQuad, t * 3.0f)
                                      : 1.0f - engine::EaseValue(engine::Ease::InOutQuad, (t - 1.0f / 3.0f) * 1.5f);
  // The peak is at t = 1/3 (about 0.17 s) with scale 1.35; at t = 2/3 the swell is half gone and
  // the scale is 1.175; at t = 1 it is back to 1.
  const float scale = 1.0f + (kPopScale - 1.0f) * swell;
  image_->SetScale({scale, scale});
  if (burst_) {
    const float grow = 0.6f + 0.6f * engine::EaseValue(engine::Ease::OutQuad, t);
    burst_->SetScale({grow, grow});
    burst_->SetAlpha(1.0f - t);
    burst_->SetVisible(t < 1.0f);
  }
  // Stops only after the final pose is applied, which leaves the marker at scale 1 and the burst
  // hidden.
  if (t >= 1.0f) achievedTime_ = -1.0f;
}

// Positions are corners, so each picture is moved back by half of its own size: for a 76 pixel
// marker 38, for its 167.2 pixel burst 83.6.
void ScoreStarWidget::SetCentre(engine::Vec2 centre) {
  if (image_) image_->SetPosition(centre - image_->Size() * 0.5f);
  if (burst_) burst_->SetPosition(centre - burst_->Size() * 0.5f);
}

engine::Vec2 ScoreStarWidget::Centre() const {
  return image_ ? image_->Position() + image_->Size() * 0.5f : engine::Vec2{};
}

void ScoreWidget::Build(engine::ui::UiObject& parent, engine::ui::UiObject& flyLayer, const Layout& layout) {
  flyLayer_ = &flyLayer;
  auto text = std::make_unique<engine::ui::UiText>();
  text->SetName("scoreText");
  text->SetSize({layout.barSize.x + 120.0f, layout.textSize * 1.3f});
  text->SetPosition({layout.textCentre.x - text->Size().x * 0.5f, layout.textCentre.y - text->Size().y * 0.5f});
  engine::ui::UiTextRun style;
  style.fontSize = layout.textSize;
  style.color = kScoreColor;
  style.outline = kScoreOutline;
  style.outlineWidth = layout.textSize / 9.0f;
  style.bold = true;
  style.align = engine::ui::TextHAlign::Center;
  style.valign = engine::ui::TextVAlign::Middle;
  text->SetStyle(style);
  scoreText_ = static_cast<engine::ui::UiText*>(parent.AddChild(std::move(text)));

  barPosition_ = layout.barTopLeft;
  barWidth_ = layout.barSize.x;
  auto track = std::make_unique<engine::ui::UiImage>();
  track->SetName("progressBar");
  track->SetSprite("UI_HudBarTrack");
  track->SetSlice({kBarSlice, kBarSlice, kBarSlice, kBarSlice});
  track->SetPosition(layout.barTopLeft);
  track->SetSize(layout.barSize);
  barTrack_ = static_cast<engine::ui::UiImage*>(parent.AddChild(std::move(track)));

  // The fill picture spans the whole bar; its clip shows the filled share.
  auto clip = std::make_unique<ClipBox>();
  clip->SetName("progressBarImage");
  clip->SetPosition(layout.barTopLeft);
  clip->SetSize({0.0f, layout.barSize.y});
  auto fill = std::make_unique<engine::ui::UiImage>();
  fill->SetName("fill");
  fill->SetSprite("UI_HudBarFill");
  fill->SetSlice({kBarSlice, kBarSlice, kBarSlice, kBarSlice});
  // Keeps the full bar size whatever the score, so growing the clip uncovers the picture without
  // stretching it.
  fill->SetSize(layout.barSize);
  clip->AddChild(std::move(fill));
  barFill_ = static_cast<ClipBox*>(parent.AddChild(std::move(clip)));

  auto markers = std::make_unique<engine::ui::UiGroup>();
  markers->SetName("stars");
  markers->SetPosition({kMarkerShift, 0.0f});
  markers->SetTouchable(false);
  markers_ = static_cast<engine::ui::UiGroup*>(parent.AddChild(std::move(markers)));
  const char* names[] = {"star1Image", "star2Image", "star3Image"};
  for (size_t i = 0; i < stars_.size(); ++i) stars_[i].Build(*markers_, names[i], layout.markerSize);
  // The thresholds are still 0 on a first build, so stars 1 and 2 wait at the bar's left end and
  // star 3 at its right end until Fill.
  PlaceMarkers();
}

void ScoreWidget::Fill(int score1, int score2, int score3) {
  // The list holds plain pointers, so the pictures must leave the layer before the list forgets
  // them.
  for (FlyStar& flying : flying_) flyLayer_->RemoveChild(flying.image);
  flying_.clear();
  fill_ = 0.0f;
  thresholds_ = {score1, score2, score3};
  for (ScoreStarWidget& star : stars_) star.Deactivate();
  UpdateProgressBar(0);
  achieved_ = {false, false, false};
}

int ScoreWidget::GetProgressValue(int value) const {
  const int32_t star3 = thresholds_[2];
  if (star3 == 0) return 0;
  // Widened to 64 bits because value x 100 passes the 32-bit range above 21,474,836. The division
  // drops the remainder: 1999 of 3000 gives 66.
  return int(int64_t(value) * 100 / star3);
}

void ScoreWidget::UpdateProgressBar(int score) {
  if (scoreText_) scoreText_->SetText(std::to_string(score));
  fill_ = std::clamp(float(GetProgressValue(score)) / 100.0f, 0.0f, 1.0f);
  if (barFill_) {
    barFill_->SetSize({barWidth_ * fill_, barFill_->Size().y});
    // A clip of no width clips nothing: an empty bar hides its fill.
    barFill_->SetVisible(fill_ > 0.0f);
  }
  for (size_t i = 0; i < stars_.size(); ++i) {
    // Compares the score itself, not the percentage, and does not stop at the first match: one big
    // jump can send several stars in the same call.
    if (score < thresholds_[i] || achieved_[i]) continue;
    // Set when the star is sent, so StarAchieved turns true about 2.2 s before the marker lights.
    achieved_[i] = true;
    SpawnFlyStar(i);
    SoundPlayer::PlaySoundFx(kStarSound);
  }
  PlaceMarkers();
}

engine::Vec2 ScoreWidget::MarkerInFlyLayer(size_t star) const {
  const engine::ui::UiImage* marker = stars_[star].Image();
  if (!marker || !flyLayer_) return {};
  // Both in root space; the fly layer is neither scaled nor turned.
  const engine::Vec2 root = marker->LocalToRoot().Apply(marker->Size() * 0.5f);
  return root - flyLayer_->LocalToRoot().Apply({0.0f, 0.0f});
}

void ScoreWidget::SpawnFlyStar(size_t star) {
  if (!flyLayer_) {
    stars_[star].Activate();
    return;
  }
  auto image = std::make_unique<engine::ui::UiImage>();
  image->SetName("flyStar(Clone)");
  image->SetSprite(ScoreStarWidget::kOnSprite);
  image->SetSize({kFlyStarSize, kFlyStarSize});
  image->SetAlpha(0.0f);
  image->SetTouchable(false);
  FlyStar flying;
  flying.star = star;
  flying.image = static_cast<engine::ui::UiImage*>(flyLayer_->AddChild(std::move(image)));
  // Along the path in world units' directions (y up), drawn in the layer's pixels (y down).
  const engine::Vec2 start = {kFlyStartX, flyLayer_->Size().y * kFlyStartDepth};
  // With 100 pixels per unit, the waypoint (0.5, -1) lies 50 pixels right of the start and 100
  // below it; y is subtracted because the layer's y runs down.
  const engine::Vec2 bend = {start.x + kFlyWaypoint.x * pixelsPerUnit_, start.y - kFlyWaypoint.y * pixelsPerUnit_};
  // UpdateProgressBar places the markers only after its loop, so they are placed here too, before
  // the path's end is read. The end is then fixed for the whole flight.
  PlaceMarkers();
  const engine::Vec2 end = MarkerInFlyLayer(star);
  const engine::Vec3 points[] = {{start.x, start.y, 0.0f}, {bend.x, bend.y, 0.0f}, {end.x, end.y, 0.0f}};
  flying.path.Build(points);
  flying.image->SetPosition(start - flying.image->Size() * 0.5f);
  flying_.push_back(std::move(flying));
}

void ScoreWidget::Advance(float seconds) {
  // Markers go before the flying stars, so a pop started by a landing below does not also receive
  // this frame's time.
  for (ScoreStarWidget& star : stars_) star.Advance(seconds);
  for (size_t i = 0; i < flying_.size();) {
    FlyStar& flying = flying_[i];
    flying.time += seconds;
    const float t = flying.time;
    flying.image->SetAlpha(engine::EaseValue(engine::kDefaultEase, t / kFlyFadeIn));
    // The star waits at its start during the fade-in; at 1.2 s it is halfway through its flight
    // time.
    const float share = t <= kFlyFadeIn ? 0.0f : engine::EaseValue(engine::kDefaultEase, (t - kFlyFadeIn) / kFlyTime);
    const engine::Vec3 at = flying.path.At(share);
    flying.image->SetPosition(engine::Vec2{at.x, at.y} - flying.image->Size() * 0.5f);
    const float shrink = engine::EaseValue(engine::kDefaultEase, (t - kFlyShrinkStart) / kFlyShrinkTime);
    const float scale = 1.0f + (kFlyShrinkTo - 1.0f) * shrink;
    flying.image->SetScale({scale, scale});
    if (t < kFlyFadeIn + kFlyTime) {
      ++i;
      continue;
    }
    ScoreStarWidget& marker = stars_[flying.star];
    marker.Activate();
    marker.PlayAchieved();
    flyLayer_->RemoveChild(flying.image);
    // The next star slides into slot i, so i stays put. The reference to the erased entry must not
    // be used after this.
    flying_.erase(flying_.begin() + std::ptrdiff_t(i));
  }
}

void ScoreWidget::PlaceMarkers() {
  if (!barTrack_) return;
  const float y = barPosition_.y + barTrack_->Size().y * 0.5f;
  for (size_t i = 0; i < stars_.size(); ++i) {
    // Star 3 is pinned to the right end, so it stands there even when its threshold is 0. For the
    // others, with the bar at x 0, 600 wide, and thresholds 1000 of 3000: 33 % is 198, less 165 is
    // 33 in the group, which the group's own shift brings back to 198.
    const float x = i == 2 ? barPosition_.x + barWidth_ - kMarkerShift
                           : barPosition_.x + barWidth_ * float(GetProgressValue(thresholds_[i])) / 100.0f -
                                 kMarkerShift;
    stars_[i].SetCentre({x, y});
  }
}

std::string ScoreWidget::ScoreText() const { return scoreText_ ? scoreText_->DisplayText() : std::string(); }

bool ScoreWidget::StarAchieved(int star) const { return star >= 1 && star <= 3 && achieved_[size_t(star - 1)]; }

// An out-of-range number is clamped to the nearest star, so 0 gives star 1, whereas StarAchieved
// answers false for it.
const ScoreStarWidget& ScoreWidget::Star(int star) const { return stars_[size_t(std::clamp(star, 1, 3) - 1)]; }

float ScoreWidget::MarkerAlongBar(int star) const {
  if (barWidth_ <= 0.0f || !markers_) return 0.0f;
  // The centre is local to the group, so the group's shift is added back before measuring from the
  // bar's left end.
  const float centre = markers_->Position().x + Star(star).Centre().x;
  return (centre - barPosition_.x) / barWidth_;
}

}  // namespace Popvale
