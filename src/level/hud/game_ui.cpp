/*
 * Builds the level's HUD as one centred view of design size and passes the game's reports on to
 * the widgets in it: score, combo, shots left, goals and floating points. Awake builds the view
 * once, SetUpLevel fills it for a level, and Reset clears what an attempt left behind. Reports
 * arrive with world positions, which WorldToHud turns into design pixels, and Update drives the
 * widgets' animations with the frame's time. view_ doubles as the sign that the HUD exists: while
 * it is null, set-up, reports and updates do nothing.
 */
#include "level/hud/game_ui.h"

#include <memory>

#include "board/level_info.h"
#include "level/game_screen.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_root.h"

namespace Popvale {

namespace {
// Places in the band (design pixels).
constexpr engine::Vec2 kShotsCentre = {128.0f, 116.0f};
constexpr float kShotsBadgeSize = 188.0f;
constexpr float kShotsDigitSize = 104.0f;
// The band picture's slice insets, and how far its shadow falls below the band.
constexpr float kBandSlice = 48.0f;
// The goals area must start right of the score bar, which ends at 282 + 492 = 774.
constexpr float kBandShadow = 12.0f;
constexpr float kGoalsLeft = 812.0f;
constexpr float kGoalsWidth = 252.0f;
constexpr float kGoalIconSize = 100.0f;
constexpr float kComboDigitSize = 120.0f;
constexpr float kFloatingFontSize = 44.0f;

// LayOutCells keeps just this share of the height free above the top row, so a taller band would
// hide bubbles. The check stops the build instead.
static_assert(GameUi::kBandHeight <= GameScreen::kHudBandShare * engine::ui::kUiDesignSize.y,
              "the HUD's band covers more of the screen than the level leaves it");

// All places are in the band's coordinates, because the score widget's group sits at the band's
// origin. The bar runs from x 282 to 774, between the shots badge, which ends at 128 + 94 = 222,
// and the goals at 812.
ScoreWidget::Layout ScoreLayout() {
  ScoreWidget::Layout layout;
  layout.textCentre = {540.0f, 64.0f};
  layout.textSize = 72.0f;
  layout.barTopLeft = {282.0f, 132.0f};
  layout.barSize = {492.0f, 46.0f};
  layout.markerSize = 78.0f;
  return layout;
}

// The parent takes ownership and the returned pointer only borrows, so it is valid as long as the
// parent keeps the group. Position is relative to the parent.
engine::ui::UiObject* AddHudGroup(engine::ui::UiObject& parent, const char* name, engine::Vec2 position,
                                  engine::Vec2 size) {
  auto group = std::make_unique<engine::ui::UiGroup>();
  group->SetName(name);
  group->SetPosition(position);
  group->SetSize(size);
  group->SetTouchable(false);
  return parent.AddChild(std::move(group));
}

engine::ui::UiImage* AddHudImage(engine::ui::UiObject& parent, const char* name, const char* sprite,
                                 engine::Vec2 position, engine::Vec2 size) {
  auto image = std::make_unique<engine::ui::UiImage>();
  image->SetName(name);
  image->SetSprite(sprite);
  image->SetPosition(position);
  image->SetSize(size);
  return static_cast<engine::ui::UiImage*>(parent.AddChild(std::move(image)));
}
}  // namespace

GameUi::GameUi() = default;
GameUi::~GameUi() = default;

void GameUi::Awake() { BuildView(); }

// Children are drawn in the order they are added, so the order of these blocks decides what covers
// what. The view is attached to the root last, when it is complete.
void GameUi::BuildView() {
  engine::ui::UiRoot& root = GetEngine().GetUi();
  auto view = std::make_unique<engine::ui::UiComponent>();
  view->SetName(kViewName);
  view->SetSize(engine::ui::kUiDesignSize);
  // Centred on the root now, and kept centred as the window changes shape.
  view->SetPosition((root.Size() - engine::ui::kUiDesignSize) * 0.5f);
  view->SetRelations(engine::ui::kRelateCenter);
  view->SetTouchable(false);

  // Over the board, under the band: the floating scores, then the combo on top of them.
  engine::ui::UiObject* scores = AddHudGroup(*view, "ScoreTexts", {0.0f, 0.0f}, engine::ui::kUiDesignSize);
  floatingScores_.Build(*scores, kFloatingFontSize);
  engine::ui::UiObject* comboLayer = AddHudGroup(*view, "Combo", {0.0f, 0.0f}, engine::ui::kUiDesignSize);
  // The combo gets the conversion itself rather than a finished point, so ShowCombo can pass it
  // world positions. The lambda captures this and must not outlive the HUD.
  combo_.Build(*comboLayer, kComboDigitSize, [this](engine::Vec3 world) { return WorldToHud(world); });

  engine::ui::UiObject* band = AddHudGroup(*view, "Top", {0.0f, 0.0f}, {engine::ui::kUiDesignSize.x, kBandHeight});
  // The picture starts one slice inset above the view, which puts its upper border outside the
  // design area. Its lower edge is at -48 + (kBandHeight + 48 + 12), that is 12 below the band,
  // where the shadow falls.
  engine::ui::UiImage* backing =
      AddHudImage(*band, "band", "UI_HudBand", {0.0f, -kBandSlice},
                  {engine::ui::kUiDesignSize.x, kBandHeight + kBandSlice + kBandShadow});
  backing->SetSlice({kBandSlice, kBandSlice, kBandSlice, kBandSlice});

  // The badge is centred on the digits' point: 128 - 94 = 34 and 116 - 94 = 22 give its top left
  // corner.
  AddHudImage(*band, "shotsBadge", "UI_HudBadge", kShotsCentre - engine::Vec2{kShotsBadgeSize, kShotsBadgeSize} * 0.5f,
              {kShotsBadgeSize, kShotsBadgeSize});
  shotsLeft_.Build(*band, kShotsCentre, kShotsDigitSize);

  engine::ui::UiObject* goalsArea =
      AddHudGroup(*band, "LevelGoalsWidget", {kGoalsLeft, 0.0f}, {kGoalsWidth, kBandHeight});
  goals_.Build(*goalsArea, kGoalIconSize);

  // Over everything: the stars flying to the bar.
  engine::ui::UiObject* flyLayer = AddHudGroup(*view, "FlyStars", {0.0f, 0.0f}, engine::ui::kUiDesignSize);
  // The score widget comes last because it needs two parents: its bar belongs to the band, while
  // its stars fly in a layer above the band.
  engine::ui::UiObject* scoreWidget = AddHudGroup(*band, "ScoreWidget", {0.0f, 0.0f}, band->Size());
  score_.Build(*scoreWidget, *flyLayer, ScoreLayout());

  // Under whatever is up already (a fade, a popup): those stay in front of the level.
  view_ = static_cast<engine::ui::UiComponent*>(root.AddBackView(std::move(view)));
}

void GameUi::OnDestroy() {
  // The goals are reset while their view still exists; only then is the view removed.
  goals_.Reset();
  if (view_) GetEngine().GetUi().RemoveView(view_);
  view_ = nullptr;
}

void GameUi::SetUpLevel(const LevelInfo& levelInfo, const std::vector<ObjectPool*>& randomizedBubblePrefabs) {
  if (!view_) return;
  // The orthographic size is half the visible height, so a size of 5 shows 10 units and one unit
  // is a tenth of the design height. The camera must therefore be sized for the level before this
  // call. A size of 0 would divide by zero, so the previous scale is kept then.
  if (camera_ && camera_->OrthographicSize() > 0.0f) {
    score_.SetPixelsPerUnit(engine::ui::kUiDesignSize.y / (2.0f * camera_->OrthographicSize()));
  }
  score_.Fill(levelInfo.Star1Score, levelInfo.Star2Score, levelInfo.Star3Score);
  goals_.Initialize(levelInfo.Goals, randomizedBubblePrefabs);
}

void GameUi::Reset() {
  if (!view_) return;
  // The score bar is left alone here, since SetUpLevel fills it again for the next attempt.
  goals_.Reset();
  floatingScores_.Reset();
  combo_.Hide();
}

// After OnDestroy (the scene going) the widgets' view is gone: late reports show nothing.
void GameUi::ShowScore(int points, engine::Vec3 position, int score) {
  if (!view_) return;
  // The bar takes score, while points is only the number that floats up at the position.
  score_.UpdateProgressBar(score);
  floatingScores_.Show(points, WorldToHud(position));
}

void GameUi::ShowCombo(int combo, engine::Vec3 position) {
  if (view_) combo_.SetNumberAndShow(combo, position);
}

void GameUi::ShowShotsLeft(int shots, bool endSequence) {
  if (view_) shotsLeft_.SetNumber(shots, endSequence);
}

// Goes through shares of the camera's picture, so its pixel size does not matter. In a 400 x 800
// picture the point (100, 600) lands a quarter of the design width from the left and, as y is
// turned over, 1 - 0.75 = a quarter of the height from the top. Without a camera, world x and y
// are returned unchanged.
engine::Vec2 GameUi::WorldToHud(const engine::Camera* camera, engine::Vec3 world) {
  if (!camera) return {world.x, world.y};
  const engine::Vec3 screen = camera->WorldToScreenPoint(world);
  // The camera's pixels are the design's, y up.
  return {screen.x * engine::ui::kUiDesignSize.x / float(camera->PixelWidth()),
          engine::ui::kUiDesignSize.y * (1.0f - screen.y / float(camera->PixelHeight()))};
}

void GameUi::Update() {
  if (!view_) return;
  const float seconds = GetEngine().GetTime().deltaTime;
  score_.Advance(seconds);
  shotsLeft_.Advance(seconds);
  combo_.Advance(seconds);
  floatingScores_.Advance(seconds);
}

}  // namespace Popvale
