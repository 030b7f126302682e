// The level list: a button per shipped level with its stars, a level started through the asynchronous load, and
// the way back to the list through the fade (Esc, or after the result line).

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/game_loop_state.h"
#include "game/play_manager.h"
#include "level/game_loop_manager.h"
#include "level/game_screen.h"
#include "level/level_scene.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/ui_button.h"
#include "progression/game_screen_flow.h"
#include "progression/level_screen.h"
#include "progression/popups/fpopup.h"
#include "progression/popups/popup_manager.h"
#include "progression/popups/terms_popup.h"
#include "progression/scenes_fixture.h"
#include "progression/scenes_manager.h"
#include "progression/transition.h"
#include "progression/data_manager.h"
#include "rules/game_logic.h"
#include "shooting/player_bubbles.h"
#include "support/scratch_dir.h"

namespace Popvale {
namespace {

using testing::ScenesFixture;

// A later run standing on the level list.
struct OnTheList : ScenesFixture {
  OnTheList() {
    engine.Prefs().SetInt("AcceptTerms", 1);
    engine.Prefs().SetInt("level_stars_3", 2);
    OpenFirstScene(engine);
    EXPECT_TRUE(StepUntilScene(kLevelScreenScene, 3));
  }
  LevelScreen* List() { return engine.GetWorld().FindObjectOfType<LevelScreen>(); }
  GameScreenFlow* Flow() { return engine.GetWorld().FindObjectOfType<GameScreenFlow>(); }
  // Clicks level N's button and waits for the level to start.
  void Play(int level) {
    LevelScreen* list = List();
    ASSERT_NE(list, nullptr);
    list->LevelButtons().at(size_t(level - 1))->Click();
    EXPECT_TRUE(ScenesManager::Instance()->IsLoadingAsync());
    ASSERT_TRUE(StepUntil([this] { return Flow() && Flow()->Started(); }, 600));
    EXPECT_FALSE(ScenesManager::Instance()->IsLoadingAsync());
  }
};

TEST(LevelList, ShowsEveryShippedLevelWithItsStars) {
  OnTheList game;
  LevelScreen* list = game.List();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->LevelButtons().size(), size_t(CountShippedLevels(game.engine)));
  EXPECT_EQ(list->LevelButtons().size(), 10u);
  EXPECT_EQ(list->LevelButtons()[0]->Title(), "Level 1");
  EXPECT_EQ(list->ShownStars(3), 2);
  EXPECT_EQ(list->ShownStars(1), 0);
  EXPECT_EQ(list->LevelButtons()[2]->GetChild("star2")->SpriteName(), "UI_Star");
  EXPECT_EQ(list->LevelButtons()[2]->GetChild("star3")->SpriteName(), "UI_StarEmpty");
}

TEST(LevelList, AButtonPlaysItsLevelThroughTheAsyncLoadAndEscFadesBack) {
  OnTheList game;
  game.Play(4);
  EXPECT_EQ(game.SceneName(), kGameScreenScene);
  EXPECT_EQ(game.engine.Prefs().GetInt(GameScreen::kLastSelectedLevelKey), 4);
  ASSERT_TRUE(game.Flow()->scene.ok());
  EXPECT_EQ(game.Flow()->scene.gameScreen->levelInfo->Number, 4);

  game.engine.GetInput().PushKey(engine::Key::Escape, true);
  game.engine.Step();
  game.engine.GetInput().PushKey(engine::Key::Escape, false);
  EXPECT_TRUE(Transition::IsRunning(game.engine.GetWorld()));
  ASSERT_TRUE(game.StepUntilScene(kLevelScreenScene, 40));
  EXPECT_TRUE(game.StepUntil([&] { return !Transition::IsRunning(game.engine.GetWorld()); }, 40));
  ASSERT_NE(game.List(), nullptr);

  // And another level from the list again.
  game.Play(2);
  EXPECT_EQ(game.Flow()->scene.gameScreen->levelInfo->Number, 2);
}

TEST(LevelList, AFinishedLevelShowsItsLineThenReturnsToTheList) {
  OnTheList game;
  game.Play(1);
  GameScreenFlow* flow = game.Flow();
  EXPECT_EQ(flow->ResultLine(), "");
  flow->scene.gameLogic->GameLost = true;
  game.engine.Step();
  EXPECT_EQ(flow->ResultLine(), "level 1 lost");
  // The line stays for the pause, then the fade takes the player back.
  for (int frame = 0; frame < 100; ++frame) game.engine.Step();
  EXPECT_EQ(game.SceneName(), kGameScreenScene);
  EXPECT_TRUE(Transition::IsRunning(game.engine.GetWorld()));
  EXPECT_TRUE(game.StepUntilScene(kLevelScreenScene, 60));
}

// A level's first win pays 50 coins and sends "earn_virtual_currency" when its win popup opens; winning it again
// pays nothing.
TEST(LevelList, AFirstWinPaysItsCoinsOnceAndAReplayNothing) {
  OnTheList game;
  DataManager* data = DataManager::Instance();
  ASSERT_NE(data, nullptr);
  const int coins = data->Coins();
  const auto winLevel1 = [&game] {
    game.Play(1);
    GameScreenFlow* flow = game.Flow();
    flow->scene.gameLogic->TestWin();
    ASSERT_TRUE(game.StepUntil([flow] { return flow->ResultLine() == "level 1 won"; }, 1500));
    game.engine.Step();
    ASSERT_TRUE(game.StepUntilScene(kLevelScreenScene, 200));
  };
  winLevel1();
  EXPECT_EQ(data->Coins(), coins + DataManager::kFirstWinCoins);
  const std::vector<std::string> events = game.Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "earn_virtual_currency"), 1);

  winLevel1();
  EXPECT_EQ(data->Coins(), coins + DataManager::kFirstWinCoins);
  const std::vector<std::string> again = game.Events();
  EXPECT_EQ(std::count(again.begin(), again.end(), "earn_virtual_currency"), 1);
}

// A popup that stays across scene loads, as the level-loading popup does.
class SpanningTestPopup : public engine::SceneComponentOf<SpanningTestPopup, FPopup> {
 public:
  static constexpr const char* kComponentName = "SpanningTestPopup";
  void Awake() override {
    PackageName = "LevelLoading";
    FPopup::Awake();
  }
  bool SpansSceneLoad() const override { return true; }
};

// The shoot flag end to end: a spanning popup opened on the list (with an ordinary one over it) keeps the level
// from shooting after the asynchronous load, the ordinary one closed by the load; closing the spanning one lets
// the level aim; a popup opened over the level pauses it again until it closes.
TEST(LevelList, PopupsHoldTheShootFlagAcrossTheAsyncLoadAndOverTheLevel) {
  OnTheList game;
  PopupManager* popups = PopupManager::Instance();
  PlayManager* play = PlayManager::Instance();
  ASSERT_NE(popups, nullptr);
  ASSERT_NE(play, nullptr);
  const engine::Ref<SpanningTestPopup> spanning(popups->OpenFPopup<SpanningTestPopup>());
  const engine::Ref<FTernsPopup> ordinary(popups->OpenFPopup<FTernsPopup>());
  EXPECT_FALSE(play->IsCanShoot());

  game.List()->LevelButtons().at(1)->Click();
  ASSERT_TRUE(game.StepUntil([&] { return !ScenesManager::Instance()->IsLoadingAsync(); }, 60));
  ASSERT_NE(game.Flow(), nullptr);
  GameLoopManager* loop = game.Flow()->scene.loop;
  ASSERT_NE(loop, nullptr);
  EXPECT_FALSE(ordinary.Alive() && popups->IsOpen(ordinary.Get()));
  ASSERT_TRUE(spanning.Alive());
  EXPECT_TRUE(popups->IsOpen(spanning.Get()));
  // The launcher fills, but the level neither takes aim nor starts while the popup is open.
  EXPECT_TRUE(game.StepUntil([&] { return bool(game.Flow()->scene.playerBubbles->CurrentBubble); }, 120));
  for (int frame = 0; frame < 10; ++frame) game.engine.Step();
  EXPECT_FALSE(play->IsCanShoot());
  EXPECT_FALSE(game.Flow()->Started());
  EXPECT_NE(loop->CurrentState(), GameLoopState::Aim_2);

  popups->CloseFPopup(spanning.Get());
  EXPECT_TRUE(play->IsCanShoot());
  ASSERT_TRUE(game.StepUntil([&] { return loop->CurrentState() == GameLoopState::Aim_2; }, 60));
  EXPECT_TRUE(game.Flow()->Started());

  FTernsPopup* over = popups->OpenFPopup<FTernsPopup>();
  game.engine.Step();
  EXPECT_FALSE(play->IsCanShoot());
  EXPECT_EQ(loop->CurrentState(), GameLoopState::Wait);
  popups->CloseFPopup(over);
  EXPECT_TRUE(play->IsCanShoot());
  EXPECT_TRUE(game.StepUntil([&] { return loop->CurrentState() == GameLoopState::Aim_2; }, 60));
}

// Level 3 of a copy of the assets is damaged: starting it ends the load without a level scene, with one line,
// back on the list.
TEST(LevelList, ABrokenLevelFileEndsTheAsyncLoadOnTheListWithOneLine) {
  const support::ScratchDir scratch;
  const std::filesystem::path assets = scratch / "assets";
  std::filesystem::copy(POPVALE_TEST_ASSETS, assets, std::filesystem::copy_options::recursive);
  std::ofstream(assets / "Levels" / "L3.json", std::ios::trunc) << "not json";
  GameScenesOptions options;
  int built = 0;
  options.onLevelBuilt = [&built](engine::Engine&, LevelScene&) { ++built; };
  engine::EngineOptions engineOptions = ScenesFixture::Options(std::make_shared<engine::ManualWallClock>(0, 0));
  engineOptions.assetsRoot = assets.string();
  engine::Engine engine(engineOptions);
  RegisterGameScenes(engine, options);
  engine.Prefs().SetInt("AcceptTerms", 1);
  OpenFirstScene(engine);
  for (int frame = 0; frame < 3; ++frame) engine.Step();
  LevelScreen* list = engine.GetWorld().FindObjectOfType<LevelScreen>();
  ASSERT_NE(list, nullptr);

  engine::LogCapture log;
  list->LevelButtons().at(2)->Click();
  bool sawBuilding = false;
  for (int frame = 0; frame < 60 && ScenesManager::Instance()->IsLoadingAsync(); ++frame) {
    engine.Step();
    sawBuilding = sawBuilding || engine.GetWorld().ActiveScene().Building();
  }
  EXPECT_TRUE(sawBuilding);
  EXPECT_FALSE(ScenesManager::Instance()->IsLoadingAsync());
  EXPECT_EQ(log.LineCount(), 1) << log.Text();
  EXPECT_TRUE(log.Contains("error: scene \"GameScreen\" could not be built: the level could not be loaded: "
                           "Levels/L3: not valid JSON"))
      << log.Text();
  EXPECT_TRUE(log.Contains("; loading \"LevelScreen\"\n")) << log.Text();
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), kLevelScreenScene);
  EXPECT_FALSE(engine.GetWorld().ActiveScene().Building());
  EXPECT_EQ(engine.GetWorld().FindObjectOfType<GameScreen>(true), nullptr);
  EXPECT_EQ(engine.GetWorld().FindObjectOfType<GameScreenFlow>(true), nullptr);
  EXPECT_EQ(built, 0);

  // The list works again: another level starts.
  engine.Step();
  list = engine.GetWorld().FindObjectOfType<LevelScreen>();
  ASSERT_NE(list, nullptr);
  list->LevelButtons().at(1)->Click();
  for (int frame = 0; frame < 60 && ScenesManager::Instance()->IsLoadingAsync(); ++frame) engine.Step();
  GameScreenFlow* flow = engine.GetWorld().FindObjectOfType<GameScreenFlow>();
  ASSERT_NE(flow, nullptr);
  EXPECT_TRUE(flow->scene.ok());
  EXPECT_EQ(built, 1);
}

}  // namespace
}  // namespace Popvale
