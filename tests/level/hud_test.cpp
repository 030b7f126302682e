// The level's HUD: the score bar with its star markers, the shots left in white and in pulsing red, the goal
// widgets counting down, the pooled floating scores and the combo number; on bare widgets for the tables, and in
// played levels for what the rules and the launcher report to it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/bubble_factory.h"
#include "board/bubbles/color_bubble.h"
#include "board/level_info.h"
#include "board/pools/object_pool.h"
#include "game/event_manager.h"
#include "game/sound_player.h"
#include "level/hud/anim_manager.h"
#include "level/hud/game_ui.h"
#include "level/hud/hud_counters.h"
#include "level/hud/level_goals_widget.h"
#include "level/hud/score_text_pool.h"
#include "level/hud/score_widget.h"
#include "level/level_harness.h"
#include "platform/tween/catmull_rom_path.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_root.h"
#include "rules/game_logic.h"
#include "rules/events/collected_events.h"
#include "shooting/player_bubbles.h"
#include "support/level_play.h"
#include "support/level_text.h"

namespace Popvale {
namespace {

// A design-sized container for widgets tried without a level.
struct BareHud {
  BareHud() { root.SetSize({1080.0f, 1920.0f}); }
  engine::ui::UiGroup root;
};

engine::ui::UiGroup& AddLayer(BareHud& hud) {
  auto layer = std::make_unique<engine::ui::UiGroup>();
  layer->SetSize(hud.root.Size());
  return static_cast<engine::ui::UiGroup&>(*hud.root.AddChild(std::move(layer)));
}

ScoreWidget::Layout BarLayout() {
  ScoreWidget::Layout layout;
  layout.textCentre = {540.0f, 60.0f};
  layout.barTopLeft = {300.0f, 130.0f};
  layout.barSize = {500.0f, 46.0f};
  return layout;
}

TEST(ScoreWidgetTest, FillsInWholePercentAndLightsEachReachedStarOnceInOrder) {
  struct Case {
    int score;
    float fill;
    std::vector<bool> stars;
  };
  const Case cases[] = {
      {0, 0.0f, {false, false, false}},     {999, 0.33f, {false, false, false}},
      {1000, 0.33f, {true, false, false}},  {2500, 0.83f, {true, true, false}},
      {2999, 0.99f, {true, true, false}},   {3000, 1.0f, {true, true, true}},
      {45000, 1.0f, {true, true, true}},
  };
  BareHud hud;
  engine::ui::UiGroup& flyLayer = AddLayer(hud);
  ScoreWidget widget;
  widget.Build(hud.root, flyLayer, BarLayout());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    widget.Fill(1000, 2000, 3000);
    SoundPlayer::ClearRequestedClips();
    widget.UpdateProgressBar(c.score);
    EXPECT_EQ(widget.ScoreText(), std::to_string(c.score));
    EXPECT_FLOAT_EQ(widget.FillAmount(), c.fill);
    std::vector<std::string> sounds;
    std::vector<size_t> flying;
    for (int star = 1; star <= 3; ++star) {
      EXPECT_EQ(widget.StarAchieved(star), c.stars[size_t(star - 1)]) << "star " << star;
      EXPECT_FALSE(widget.Star(star).IsOn()) << "star " << star << " lights when its fly star arrives";
      if (c.stars[size_t(star - 1)]) {
        sounds.push_back(ScoreWidget::kStarSound);
        flying.push_back(size_t(star - 1));
      }
    }
    // One sound and one fly star per star reached by this update, in star order; none for a star reached before.
    EXPECT_EQ(SoundPlayer::RequestedClips(), sounds);
    std::vector<size_t> flown;
    for (const ScoreWidget::FlyStar& star : widget.FlyingStars()) flown.push_back(star.star);
    EXPECT_EQ(flown, flying);
    widget.UpdateProgressBar(c.score);
    EXPECT_EQ(SoundPlayer::RequestedClips(), sounds) << "the same score again";
    widget.Advance(ScoreWidget::kFlyFadeIn + ScoreWidget::kFlyTime);
    EXPECT_TRUE(widget.FlyingStars().empty());
    for (int star = 1; star <= 3; ++star) {
      EXPECT_EQ(widget.Star(star).IsOn(), c.stars[size_t(star - 1)]) << "star " << star;
      EXPECT_EQ(widget.Star(star).AchievedCount(), c.stars[size_t(star - 1)] ? 1 : 0) << "star " << star;
    }
  }

  // Each marker stands over its threshold on the bar: 1000 and 2000 of 3000, the third at the bar's end.
  EXPECT_NEAR(widget.MarkerAlongBar(1), 0.33f, 1e-4f);
  EXPECT_NEAR(widget.MarkerAlongBar(2), 0.66f, 1e-4f);
  EXPECT_NEAR(widget.MarkerAlongBar(3), 1.0f, 1e-4f);
  widget.Fill(750, 1500, 2000);
  EXPECT_NEAR(widget.MarkerAlongBar(1), 0.37f, 1e-4f);
  EXPECT_NEAR(widget.MarkerAlongBar(2), 0.75f, 1e-4f);
  EXPECT_FALSE(widget.Star(3).IsOn()) << "a new attempt starts with its stars off";
  EXPECT_EQ(widget.FillAmount(), 0.0f);
  // A level without a three-star score shows an empty bar.
  widget.Fill(0, 0, 0);
  widget.UpdateProgressBar(500);
  EXPECT_EQ(widget.GetProgressValue(500), 0);
  EXPECT_EQ(widget.FillAmount(), 0.0f);
}

// The star flies from the middle of the screen, through its bend, to its marker on the bar: fading in, then
// along the path, shrinking to half from 0.5 s; the marker lights as it lands.
TEST(ScoreWidgetTest, AReachedStarFliesToItsMarkerAndLightsItOnArrival) {
  BareHud hud;
  engine::ui::UiGroup& flyLayer = AddLayer(hud);
  ScoreWidget widget;
  widget.Build(hud.root, flyLayer, BarLayout());
  widget.SetPixelsPerUnit(100.0f);
  widget.Fill(100, 200, 300);
  widget.UpdateProgressBar(150);
  ASSERT_EQ(widget.FlyingStars().size(), 1u);
  const engine::ui::UiImage& star = *widget.FlyingStars()[0].image;
  const auto centre = [&star] { return star.Position() + star.Size() * 0.5f; };
  const engine::Vec2 start = {540.0f, 1920.0f / 2.6f};
  EXPECT_NEAR(centre().x, start.x, 1e-3f);
  EXPECT_NEAR(centre().y, start.y, 1e-3f);
  EXPECT_EQ(star.Alpha(), 0.0f);
  widget.Advance(ScoreWidget::kFlyFadeIn);
  EXPECT_EQ(star.Alpha(), 1.0f);
  EXPECT_NEAR(centre().x, start.x, 1e-3f) << "the flight starts after the fade";
  widget.Advance(0.3f);  // 0.5 s from the start: the shrink begins
  EXPECT_NEAR(star.Scale().x, 1.0f, 1e-4f);
  widget.Advance(0.5f);
  EXPECT_NEAR(star.Scale().x, 0.5f, 1e-4f);
  // The curve passes through the bend, half a unit right and one unit down of the start.
  const engine::CatmullRomPath& path = widget.FlyingStars()[0].path;
  const engine::Vec3 bend = path.At(path.ShareAtPoint(1));
  EXPECT_NEAR(bend.x, start.x + 50.0f, 1e-2f);
  EXPECT_NEAR(bend.y, start.y + 100.0f, 1e-2f);
  widget.Advance(1.2f - 1e-3f);
  ASSERT_EQ(widget.FlyingStars().size(), 1u);
  EXPECT_FALSE(widget.Star(1).IsOn());
  // Lands on star 1's marker: a third of the way along the bar, on its middle line.
  const engine::Vec3 end = path.At(1.0f);
  EXPECT_NEAR(end.x, 300.0f + 500.0f * 0.33f, 1e-2f);
  EXPECT_NEAR(end.y, 130.0f + 23.0f, 1e-2f);
  widget.Advance(2e-3f);
  EXPECT_TRUE(widget.FlyingStars().empty());
  EXPECT_EQ(flyLayer.ChildCount(), 0u) << "the copy goes";
  EXPECT_TRUE(widget.Star(1).IsOn());
  EXPECT_EQ(widget.Star(1).AchievedCount(), 1);
  EXPECT_FALSE(widget.Star(2).IsOn());

  // A new attempt stops a star still flying.
  widget.UpdateProgressBar(250);
  ASSERT_EQ(widget.FlyingStars().size(), 1u);
  widget.Fill(100, 200, 300);
  EXPECT_TRUE(widget.FlyingStars().empty());
  EXPECT_EQ(flyLayer.ChildCount(), 0u);
}

TEST(BubbleAmountNumberTest, WhiteAndStillAboveFiveRedAndPulsingAtFiveOrFewerWhiteInTheEndSequence) {
  struct Case {
    int shots;
    bool endSequence;
    std::string sprites;
    // The scale after 0.25, 0.5, 0.75 and 1.0 s.
    std::vector<float> scales;
  };
  const Case cases[] = {
      {6, false, "Number/White/6", {1.0f, 1.0f, 1.0f, 1.0f}},
      {12, false, "Number/White/1 Number/White/2", {1.0f, 1.0f, 1.0f, 1.0f}},
      {5, false, "Number/Red/5", {1.2f, 1.4f, 1.2f, 1.0f}},
      {0, false, "Number/Red/0", {1.2f, 1.4f, 1.2f, 1.0f}},
      {5, true, "Number/White/5", {1.0f, 1.0f, 1.0f, 1.0f}},
  };
  BareHud hud;
  BubbleAmountNumber number;
  number.Build(hud.root, {100.0f, 100.0f}, 100.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shots << (c.endSequence ? " in the end sequence" : ""));
    // Mid-pulse, so each case shows that SetNumber starts its own look from scale 1.
    number.SetNumber(3, false);
    number.Advance(0.3f);
    number.SetNumber(c.shots, c.endSequence);
    EXPECT_EQ(number.Digits().VisibleSprites(), c.sprites);
    EXPECT_EQ(number.IsRed(), c.sprites.find("Red") != std::string::npos);
    for (const float scale : c.scales) {
      number.Advance(0.25f);
      EXPECT_NEAR(number.Scale(), scale, 1e-4f);
      EXPECT_NEAR(number.Digits().Group()->Scale().x, scale, 1e-4f);
    }
  }
}

TEST(ComboNumberTest, ShowsItsDigitsRisesHoldsAndFades) {
  BareHud hud;
  ComboNumber combo;
  // World units straight to design pixels, so the rise reads in world units.
  combo.Build(hud.root, 100.0f, [](engine::Vec3 world) { return engine::Vec2{world.x, world.y}; });
  EXPECT_FALSE(combo.Digits().Group()->Visible()) << "invisible until shown";
  struct Case {
    int combo;
    std::string sprites;
  };
  for (const Case& c : {Case{1, "Number/Combo/1"}, Case{12, "Number/Combo/1 Number/Combo/2"},
                        Case{123, "Number/Combo/1 Number/Combo/2 Number/Combo/3"},
                        Case{100, "Number/Combo/1 Number/Combo/0 Number/Combo/0"},
                        Case{1205, "Number/Combo/2 Number/Combo/0 Number/Combo/5"}}) {
    combo.SetNumberAndShow(c.combo, {1.0f, 2.0f, 0.0f});
    EXPECT_EQ(combo.Digits().VisibleSprites(), c.sprites) << c.combo;
  }

  // From pos - 1 at alpha 0, up to pos over 0.4 s, held 1.0 s, up to pos + 1 while fading over 0.4 s.
  combo.SetNumberAndShow(7, {0.5f, 3.0f, 0.0f});
  struct Moment {
    float after;
    float y;
    float alpha;
  };
  const Moment moments[] = {{0.0f, 2.0f, 0.0f}, {0.4f, 3.0f, 1.0f}, {1.0f, 3.0f, 1.0f},
                            {1.4f, 3.0f, 1.0f}, {1.8f - 1e-3f, 4.0f, 0.0f}};
  float now = 0.0f;
  for (const Moment& m : moments) {
    combo.Advance(m.after - now);
    now = m.after;
    SCOPED_TRACE(now);
    EXPECT_TRUE(combo.Showing());
    EXPECT_NEAR(combo.Position().y, m.y, 1e-2f);
    EXPECT_NEAR(combo.Alpha(), m.alpha, 1e-2f);
    EXPECT_NEAR(combo.Digits().Group()->Alpha(), m.alpha, 1e-2f);
  }
  combo.Advance(0.01f);
  EXPECT_FALSE(combo.Showing());
  EXPECT_FALSE(combo.Digits().Group()->Visible());
}

TEST(ScoreTextPoolTest, EachTextHoldsASecondFadesAndIsReused) {
  BareHud hud;
  ScoreTextPool pool;
  pool.Build(hud.root, 40.0f);
  for (int points : {10, 20, 30}) pool.Show(points, {500.0f, 900.0f});
  EXPECT_EQ(pool.ShowingTexts(), (std::vector<std::string>{"10", "20", "30"}));
  pool.Advance(ScoreTextPool::textDuration - 0.01f);
  pool.Advance(0.02f);  // the fade begins
  pool.Advance(ScoreTextPool::fadeDuration - 0.05f);
  EXPECT_EQ(pool.ShowingCount(), 3) << "still fading";
  pool.Advance(0.06f);
  EXPECT_EQ(pool.ShowingCount(), 0);
  for (int round = 0; round < 50; ++round) {
    for (int points : {40, 50}) pool.Show(points, {500.0f, 900.0f});
    pool.Advance(1.3f);
    pool.Advance(0.3f);
  }
  EXPECT_EQ(pool.Size(), 3) << "texts come back to the pool and are taken again";
}

TEST(LevelGoalsWidgetTest, AGoalCountsItsOwnKindDownToZeroTicksAndSoundsOnce) {
  const int listenersBefore = EventManager::ListenerCount<BubblesCollectedEvent>();
  BareHud hud;
  engine::ui::UiGroup& area = static_cast<engine::ui::UiGroup&>(*hud.root.AddChild(std::make_unique<engine::ui::UiGroup>()));
  area.SetSize({250.0f, 240.0f});
  LevelGoalsWidget goals;
  goals.Build(area, 100.0f);
  auto red = std::make_shared<CollectBubblesGoal>();
  red->Type = ColorBubbleType::Red;
  red->Amount = 10;
  auto leaves = std::make_shared<CollectLeavesGoal>();
  leaves->Amount = 2;
  goals.Initialize({red, leaves}, {});
  ASSERT_EQ(goals.goalWidgets().size(), 2u);
  const LevelGoalWidget& redWidget = *goals.goalWidgets()[0];
  const LevelGoalWidget& leavesWidget = *goals.goalWidgets()[1];
  EXPECT_EQ(redWidget.Count(), 10);
  EXPECT_FALSE(redWidget.TickShown());
  EXPECT_EQ(redWidget.Image()->SpriteName(), "ColorBubble_Red");

  SoundPlayer::ClearRequestedClips();
  for (int i = 0; i < 3; ++i) EventManager::RaiseEvent(BubblesCollectedEvent{ColorBubbleType::Blue, 1});
  EXPECT_EQ(redWidget.Count(), 10) << "another colour";
  for (int i = 0; i < 12; ++i) EventManager::RaiseEvent(BubblesCollectedEvent{ColorBubbleType::Red, 1});
  EXPECT_EQ(redWidget.Count(), 0);
  EXPECT_TRUE(redWidget.TickShown());
  EXPECT_EQ(SoundPlayer::CountOf(LevelGoalWidget::kReachedSound), 1);
  EventManager::RaiseEvent(LeavesCollectedEvent{1});
  EXPECT_EQ(leavesWidget.Count(), 1);
  EXPECT_FALSE(leavesWidget.TickShown());
  // Side by side inside the area.
  EXPECT_LT(redWidget.Item()->Position().x, leavesWidget.Item()->Position().x);
  EXPECT_LE(leavesWidget.Item()->Position().x + leavesWidget.Item()->Size().x, area.Size().x);

  goals.Reset();
  EXPECT_TRUE(goals.goalWidgets().empty());
  EXPECT_EQ(area.ChildCount(), 0u);
  EXPECT_EQ(EventManager::ListenerCount<BubblesCollectedEvent>(), listenersBefore);
}

// The rules and the launcher report to the HUD as a level plays: the score, the shots left turning red at five,
// the leaves goal counting the leaves collected, and a restart building the goal widgets again.
TEST(HudInPlay, ShowsTheScoreTheShotsLeftAndTheGoalAsTheLevelPlays) {
  const int R = cells::kRed;
  const int B = cells::kBlue;
  // Six shots, all red: the first blows up the red rows (and the leaves over them).
  LevelHarness harness(support::TextLevel(
      support::LevelText(10, {{R, R, R, R, R, R, R, R, R, R}, {R, R, R, R, R, R, R, R, R}, {B, B, B}}, 6,
                         "8,8,8,8,8,8,8,8,8,8")));
  ASSERT_TRUE(harness.StartPlay());
  LevelScene& scene = harness.Scene();
  ASSERT_NE(scene.gameUi, nullptr);
  const GameUi& hud = *scene.gameUi;
  EXPECT_EQ(hud.ShotsLeft().Digits().VisibleSprites(), "Number/White/6");
  EXPECT_EQ(hud.Score().ScoreText(), "0");
  ASSERT_EQ(hud.Goals().goalWidgets().size(), 1u);
  EXPECT_EQ(hud.Goals().goalWidgets()[0]->Count(), 99);

  harness.Shoot(harness.AimPointAt(90.0f));
  harness.StepFrames(3);
  EXPECT_EQ(hud.ShotsLeft().Digits().VisibleSprites(), "Number/Red/5");
  harness.StepFrames(15);
  EXPECT_GT(hud.ShotsLeft().Scale(), 1.1f) << "five shots left pulse";
  ASSERT_TRUE(harness.StepUntilAim());

  const GameState& state = scene.gameLogic->GameState();
  ASSERT_GT(state.Score, 0);
  ASSERT_GT(state.CollectedLeaves, 0);
  EXPECT_EQ(hud.Score().ScoreText(), std::to_string(state.Score));
  EXPECT_FLOAT_EQ(hud.Score().FillAmount(), std::min(1.0f, float(state.Score * 100 / 300) / 100.0f));
  EXPECT_EQ(hud.Score().StarAchieved(1), state.Score >= 100);
  EXPECT_EQ(hud.Goals().goalWidgets()[0]->Count(), 99 - state.CollectedLeaves);

  ASSERT_TRUE(scene.gameLogic->RestartGame());
  ASSERT_TRUE(harness.StartPlay());
  ASSERT_EQ(hud.Goals().goalWidgets().size(), 1u) << "the old attempt's widgets are gone";
  EXPECT_EQ(hud.Goals().goalWidgets()[0]->Count(), 99);
  EXPECT_EQ(hud.Score().ScoreText(), "0");
  EXPECT_FALSE(hud.Score().StarAchieved(1));
  EXPECT_EQ(hud.ShotsLeft().Digits().VisibleSprites(), "Number/White/6");
  EXPECT_EQ(hud.FloatingScores().ShowingCount(), 0);

  // A random-colour goal learns its colour from the level's shuffled colours.
  const std::vector<ObjectPool*>& shuffled = scene.factory->RandomizedColorBubblePrefabs;
  ASSERT_FALSE(shuffled.empty());
  auto random = std::make_shared<CollectRandomBubblesGoal>();
  random->Type = RandomBubbleType::Random1;
  random->Amount = 4;
  BareHud bare;
  LevelGoalsWidget goals;
  goals.Build(bare.root, 100.0f);
  goals.Initialize({random}, shuffled);
  const ColorBubbleType first = shuffled[0]->Prefab->GetComponent<ColorBubble>()->Type;
  EXPECT_EQ(random->ConcreteType, first);
  ASSERT_EQ(goals.goalWidgets().size(), 1u);
  EXPECT_EQ(goals.goalWidgets()[0]->Image()->SpriteName(), GoalBubbleSprite(first));
}

// Many shots on a shipped level: every scored bubble shows its points where it was, the combo shows the rules'
// combo, and the pool of floating scores never holds more texts than were ever showing at once.
TEST(HudInPlay, FloatingScoresAndTheComboFollowTheRulesWithAPoolThatStopsGrowing) {
  LevelHarness harness(support::ShippedLevel(1, 7));
  ASSERT_TRUE(harness.StartPlay());
  LevelScene& scene = harness.Scene();
  const GameUi& hud = *scene.gameUi;
  int mostShowing = 0;
  int combosSeen = 0;
  int lastCombo = 0;
  harness.SetFrameObserver([&] {
    mostShowing = std::max(mostShowing, hud.FloatingScores().ShowingCount());
    if (scene.gameLogic->lastComboShown != lastCombo && scene.gameLogic->lastComboShown > 0) {
      lastCombo = scene.gameLogic->lastComboShown;
      ++combosSeen;
      EXPECT_TRUE(hud.Combo().Showing());
      EXPECT_EQ(hud.Combo().Digits().VisibleSprites(), DigitSprite(ComboNumber::kSheet, lastCombo));
    }
    return true;
  });
  const float angles[] = {60.0f, 75.0f, 90.0f, 105.0f, 120.0f, 82.0f, 98.0f};
  size_t scoresBefore = 0;
  int scoringShots = 0;
  for (int shot = 0; shot < 20 && !scene.gameLogic->GameWon && !scene.gameLogic->GameLost; ++shot) {
    harness.Shoot(harness.AimPointAt(angles[size_t(shot) % std::size(angles)]));
    ASSERT_TRUE(harness.StepUntilAim()) << "shot " << shot;
    const std::vector<GameLogic::ShownScore>& shown = scene.gameLogic->shownScores;
    // Every text lives as long, so those still showing are the last ones the rules reported, in order.
    const std::vector<std::string> showing = hud.FloatingScores().ShowingTexts();
    ASSERT_LE(showing.size(), shown.size());
    for (size_t i = 0; i < showing.size(); ++i) {
      EXPECT_EQ(showing[i], std::to_string(shown[shown.size() - showing.size() + i].points));
    }
    if (shown.size() > scoresBefore) ++scoringShots;
    scoresBefore = shown.size();
  }
  harness.StepFrames(90);
  EXPECT_EQ(hud.FloatingScores().ShowingCount(), 0) << "every text went back after 1.2 s";
  EXPECT_GT(scoringShots, 5);
  EXPECT_GT(mostShowing, 0);
  EXPECT_LE(hud.FloatingScores().Size(), mostShowing);
  EXPECT_GT(combosSeen, 0) << "the shots made no combo";
}

// The booster reward: each prop appears near the origin at scale 0, grows 0.2 s after the one before, flies to the
// destination, sets off its effect there and shrinks away; a second after the last prop, nothing is left.
TEST(AnimManagerTest, RewardPropsGrowInTurnFlyToTheDestinationAndLeaveNothingBehind) {
  LevelHarness harness(support::TextLevel(support::RedRowsLevel()));
  ASSERT_TRUE(harness.StartPlay());
  AnimManager* anim = AnimManager::Instance();
  ASSERT_NE(anim, nullptr);
  ASSERT_NE(anim->coinPerfab, nullptr);
  ASSERT_NE(anim->startPerfab, nullptr);
  const engine::Vec3 destination = {1.0f, -3.0f, 0.0f};
  anim->GetPropsAnim(PurchasableBoosterBubbleType::CircleBomb, 3, {0.0f, 0.0f}, destination);
  ASSERT_EQ(anim->Props().size(), 3u);
  const engine::Vec2 target = harness.Scene().gameUi->WorldToHud(destination);
  for (const AnimManager::Prop& prop : anim->Props()) {
    EXPECT_EQ(prop.image->SpriteName(), "UI_BoosterCircleBomb");
    EXPECT_EQ(prop.image->Scale().x, 0.0f);
    // From the canvas's centre within the random spread.
    EXPECT_GE(prop.from.x, 540.0f - 200.0f);
    EXPECT_LT(prop.from.x, 540.0f + 200.0f);
    EXPECT_GT(prop.from.y, 960.0f - 50.0f);
    EXPECT_LE(prop.from.y, 960.0f + 50.0f);
    ASSERT_NE(prop.startEffect, nullptr);
    EXPECT_EQ(prop.endEffect, nullptr);
  }
  // Over the HUD, under any view opened later.
  engine::ui::UiRoot& ui = harness.GetEngine().GetUi();
  ASSERT_GE(ui.ViewCount(), 2u);
  EXPECT_EQ(ui.ViewAt(0), harness.Scene().gameUi->View());
  EXPECT_EQ(ui.ViewAt(1), anim->canvas());
  const auto centreOf = [](const engine::ui::UiImage& image) { return image.Position() + image.Size() * 0.5f; };
  harness.StepFrames(30);  // 0.5 s: the first has grown, the third only begins
  EXPECT_NEAR(anim->Props()[0].image->Scale().x, 1.0f, 0.05f);
  EXPECT_LT(std::abs(anim->Props()[2].image->Scale().x), 0.3f);
  harness.StepFrames(72);  // 1.7 s: the first has arrived and is shrinking with its effect at the destination
  const AnimManager::Prop& first = anim->Props()[0];
  ASSERT_NE(first.endEffect, nullptr);
  EXPECT_NEAR(centreOf(*first.endEffect).x, target.x, 1e-3f);
  EXPECT_NEAR(centreOf(*first.endEffect).y, target.y, 1e-3f);
  EXPECT_NEAR(centreOf(*first.image).x, target.x, 1e-3f);
  EXPECT_NEAR(centreOf(*first.image).y, target.y, 1e-3f);
  harness.StepFrames(30);  // 2.2 s: every prop has gone, the effects stay their second
  for (const AnimManager::Prop& prop : anim->Props()) EXPECT_EQ(prop.image, nullptr);
  EXPECT_EQ(anim->canvas()->ChildCount(), 6u);
  harness.StepFrames(60);
  EXPECT_TRUE(anim->Props().empty());
  EXPECT_EQ(anim->canvas()->ChildCount(), 0u);
}

}  // namespace
}  // namespace Popvale
