#include "level/hud/score_widget.h"

#include <algorithm>
#include <memory>

#include "game/sound_player.h"
#include "level/hud/clip_box.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace Popvale {

namespace {
constexpr engine::Color kScoreColor = {1.0f, 0.98f, 0.9f, 1.0f};
constexpr engine::Color kScoreOutline = {0.1f, 0.06f, 0.28f, 1.0f};
// The bar pictures' rounded ends, for 9-slicing (design pixels).
constexpr float kBarSlice = 22.0f;
}  // namespace

void ScoreStarWidget::Build(engine::ui::UiObject& parent, std::string name, float size) {
  auto image = std::make_unique<engine::ui::UiImage>();
  image->SetName(std::move(name));
  image->SetSize({size, size});
  image_ = static_cast<engine::ui::UiImage*>(parent.AddChild(std::move(image)));
  Deactivate();
}

void ScoreStarWidget::Activate() {
  on_ = true;
  if (image_) image_->SetSprite(kOnSprite);
}

void ScoreStarWidget::Deactivate() {
  on_ = false;
  if (image_) image_->SetSprite(kOffSprite);
}

void ScoreStarWidget::SetCentre(engine::Vec2 centre) {
  if (image_) image_->SetPosition(centre - image_->Size() * 0.5f);
}

engine::Vec2 ScoreStarWidget::Centre() const {
  return image_ ? image_->Position() + image_->Size() * 0.5f : engine::Vec2{};
}

void ScoreWidget::Build(engine::ui::UiObject& parent, const Layout& layout) {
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
  PlaceMarkers();
}

void ScoreWidget::Fill(int score1, int score2, int score3) {
  fill_ = 0.0f;
  thresholds_ = {score1, score2, score3};
  for (ScoreStarWidget& star : stars_) star.Deactivate();
  UpdateProgressBar(0);
  achieved_ = {false, false, false};
}

int ScoreWidget::GetProgressValue(int value) const {
  const int32_t star3 = thresholds_[2];
  if (star3 == 0) return 0;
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
    if (score < thresholds_[i] || achieved_[i]) continue;
    achieved_[i] = true;
    stars_[i].Activate();
    SoundPlayer::PlaySoundFx(kStarSound);
  }
  PlaceMarkers();
}

void ScoreWidget::PlaceMarkers() {
  if (!barTrack_) return;
  const float y = barPosition_.y + barTrack_->Size().y * 0.5f;
  for (size_t i = 0; i < stars_.size(); ++i) {
    const float x = i == 2 ? barPosition_.x + barWidth_ - kMarkerShift
                           : barPosition_.x + barWidth_ * float(GetProgressValue(thresholds_[i])) / 100.0f -
                                 kMarkerShift;
    stars_[i].SetCentre({x, y});
  }
}

std::string ScoreWidget::ScoreText() const { return scoreText_ ? scoreText_->DisplayText() : std::string(); }

bool ScoreWidget::StarAchieved(int star) const { return star >= 1 && star <= 3 && achieved_[size_t(star - 1)]; }

const ScoreStarWidget& ScoreWidget::Star(int star) const { return stars_[size_t(std::clamp(star, 1, 3) - 1)]; }

float ScoreWidget::MarkerAlongBar(int star) const {
  if (barWidth_ <= 0.0f || !markers_) return 0.0f;
  const float centre = markers_->Position().x + Star(star).Centre().x;
  return (centre - barPosition_.x) / barWidth_;
}

}  // namespace Popvale
