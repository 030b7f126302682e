// The booster buttons of a level, connected to the progress store and the booster shop as the game connects
// them: presses in each moment of play, the badges after a purchase and after a use, and the shop's purchase
// with coins that uses the booster at once.

#include <gtest/gtest.h>

#include "level/hud/anim_manager.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>
#include <optional>
#include <string>

#include "board/level_info.h"
#include "game/game_loop_state.h"
#include "game/sound_player.h"
#include "level/game_screen.h"
#include "level/level_harness.h"
#include "level/props_animation.h"
#include "platform/host/headless_host.h"
#include "platform/host/host_call.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_text.h"
#include "progression/booster_shop_link.h"
#include "progression/data_manager.h"
#include "progression/managers.h"
#include "progression/popups/buy_boosters_popup.h"
#include "progression/popups/popup_manager.h"
#include "rules/game_logic.h"
#include "services/ads/third_ad_manager.h"
#include "services/bridge/ads_code.h"
#include "services/bridge/host_message_receiver.h"
#include "services/bridge/mivo_bridge_helper.h"
#include "shooting/in_game_boosters.h"
#include "shooting/player_bubbles.h"
#include "shooting/shooter.h"

namespace Popvale {
namespace {

using Type = PurchasableBoosterBubbleType;

LevelHarnessOptions LevelOne() {
  LevelHarnessOptions options;
  options.assetsRoot = POPVALE_TEST_ASSETS;
  options.scene.levelNumber = 1;
  return options;
}

// Level 1 with the managers of the game, the shop connected to the buttons and play started.
struct BoosterLevel {
  LevelHarness harness{LevelOne()};
  DataManager* data = nullptr;
  PopupManager* popups = nullptr;
  InGameBoostersWidget* widget = nullptr;

  explicit BoosterLevel(bool start = true) {
    engine::World& world = harness.GetEngine().GetWorld();
    world.CreateObject("Canvas")->SetTag(PopupManager::kCanvasTag);
    Managers::Init(world);
    data = DataManager::Instance();
    popups = PopupManager::Instance();
    widget = harness.Scene().boosters;
    ConnectBoosterShop(world, widget);
    if (start) {
      EXPECT_TRUE(harness.StartPlay());
    }
  }

  PlayerBubbles& Launcher() { return *harness.Scene().playerBubbles; }
  InGameBoosterButton& Button(Type type) { return widget->Button(type); }
  int Stock(Type type) const { return data->GetBoosterAmount(type); }
  // Sets a stock as a purchase would, then tells the watchers.
  void Stock(Type type, int amount) {
    data->SetBoosterAmount(type, amount);
    popups->ExecuteEvent();
  }
  std::optional<Type> Loaded() { return Launcher().LoadedBoosterType(); }

  // A finger on the centre of a UI object (the window is the 1080 x 1920 design).
  void Tap(engine::ui::UiObject& object) {
    const engine::Vec2 centre = object.LocalToRoot().Apply({object.Size().x / 2, object.Size().y / 2});
    harness.Runner().Tap({centre.x, engine::ui::kUiDesignSize.y - centre.y});
  }
  void Press(Type type) { Tap(*Button(type).View()); }
  FBuyBoosters* Shop() const {
    return popups->CurrentFPopups.empty() ? nullptr : dynamic_cast<FBuyBoosters*>(popups->CurrentFPopups.back().Get());
  }
  engine::ui::UiButton* ShopButton(const char* name) const {
    FBuyBoosters* shop = Shop();
    return shop && shop->Main() ? dynamic_cast<engine::ui::UiButton*>(shop->Main()->GetChild(name)) : nullptr;
  }
};

// A press in each moment of play: only aiming with the primary bubble in place loads the booster, and only then
// is the stock lowered.
struct PhaseCase {
  const char* name;
  // Brings the level to the moment of the press (the level is started unless `started` is false).
  std::function<void(BoosterLevel&)> arrange;
  bool started = true;
  bool loads = false;
};

class BoosterPressInPhase : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(BoosterPressInPhase, LoadsOnlyWhenAimingWithThePrimaryInPlace) {
  const PhaseCase& c = GetParam();
  BoosterLevel level(c.started);
  if (!c.started) {
    ASSERT_TRUE(level.harness.StepUntil([&] { return bool(level.Launcher().CurrentBubble); }, 600));
  }
  level.Stock(Type::CircleBomb, 2);
  c.arrange(level);
  // The press is the button's own (a popup may cover the row).
  level.Button(Type::CircleBomb).View()->Click();
  EXPECT_EQ(level.Loaded() == Type::CircleBomb, c.loads);
  EXPECT_EQ(level.Stock(Type::CircleBomb), c.loads ? 1 : 2);
  EXPECT_EQ(level.Button(Type::CircleBomb).ShownAmount(), c.loads ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, BoosterPressInPhase,
    ::testing::Values(
        PhaseCase{"AimingReady", [](BoosterLevel& l) { EXPECT_EQ(l.harness.Phase(), GameLoopState::Aim_2); }, true,
                  true},
        PhaseCase{"BeforePlayStarts", [](BoosterLevel& l) { EXPECT_EQ(l.harness.Phase(), GameLoopState::Idle_1); },
                  false, false},
        PhaseCase{"ShotFlyingPrimaryEmpty",
                  [](BoosterLevel& l) {
                    l.harness.Shoot(l.harness.AimPointAt(100.0f));
                    EXPECT_FALSE(l.Launcher().primaryBubble);
                  }},
        PhaseCase{"Refilling",
                  [](BoosterLevel& l) {
                    l.harness.Shoot(l.harness.AimPointAt(100.0f));
                    // The new primary is in place while the next secondary is still on its way.
                    PlayerBubbles& launcher = l.Launcher();
                    ASSERT_TRUE(l.harness.StepUntil(
                        [&] {
                          return launcher.isSpawningNextBubbles() && launcher.primaryBubble &&
                                 launcher.CurrentBubble == launcher.primaryBubble;
                        },
                        600));
                    EXPECT_EQ(l.harness.Phase(), GameLoopState::Aim_2);
                    EXPECT_FALSE(launcher.isSwappingBubbles);
                    EXPECT_FALSE(launcher.IsSpecialBubbleActive);
                  }},
        PhaseCase{"Swapping",
                  [](BoosterLevel& l) {
                    ASSERT_TRUE(l.harness.Runner().TapAtWorld(
                        l.harness.Scene().swapBubblesIcon->GetTransform().Position()));
                    EXPECT_TRUE(l.Launcher().isSwappingBubbles);
                  }},
        PhaseCase{"Matching",
                  [](BoosterLevel& l) {
                    // Shots until one matches; the press comes while its destruction runs.
                    const auto matching = [&] { return l.harness.Phase() == GameLoopState::Match_5; };
                    for (const float angle : {90.0f, 75.0f, 105.0f, 60.0f, 120.0f, 45.0f, 135.0f}) {
                      l.harness.Shoot(l.harness.AimPointAt(angle));
                      if (l.harness.StepUntil([&] { return matching() || l.harness.Settled(); }, 1200) && matching())
                        break;
                    }
                    ASSERT_TRUE(matching());
                  }},
        PhaseCase{"UnderAPopup",
                  [](BoosterLevel& l) {
                    l.Stock(Type::Missile, 0);
                    l.Press(Type::Missile);
                    ASSERT_NE(l.Shop(), nullptr);
                    EXPECT_EQ(l.harness.Phase(), GameLoopState::Wait);
                  }}),
    [](const ::testing::TestParamInfo<PhaseCase>& info) { return std::string(info.param.name); });

TEST(BoosterButtons, OneOwnedIsLoadedTakenBackAndTheOtherBoostersWait) {
  BoosterLevel level;
  level.Stock(Type::HorizontalBomb, 1);
  level.Stock(Type::Missile, 3);
  InGameBoosterButton& bomb = level.Button(Type::HorizontalBomb);
  EXPECT_TRUE(bomb.AmountBadgeShown());
  EXPECT_FALSE(bomb.MoreBadgeShown());

  level.Press(Type::HorizontalBomb);
  EXPECT_EQ(level.Loaded(), Type::HorizontalBomb);
  EXPECT_EQ(level.Stock(Type::HorizontalBomb), 0);
  EXPECT_FALSE(bomb.AmountBadgeShown());
  EXPECT_TRUE(bomb.MoreBadgeShown());

  // Another owned booster waits while one is loaded; the shop does not open either.
  level.Press(Type::Missile);
  EXPECT_EQ(level.Loaded(), Type::HorizontalBomb);
  EXPECT_EQ(level.Stock(Type::Missile), 3);
  EXPECT_EQ(level.Shop(), nullptr);

  // The same booster again goes back to the stock and the primary returns.
  level.Press(Type::HorizontalBomb);
  EXPECT_EQ(level.Loaded(), std::nullopt);
  EXPECT_EQ(level.Launcher().CurrentBubble, level.Launcher().primaryBubble);
  EXPECT_EQ(level.Stock(Type::HorizontalBomb), 1);
  EXPECT_TRUE(bomb.AmountBadgeShown());
  EXPECT_EQ(bomb.ShownAmount(), 1);
}

TEST(BoosterButtons, SuperAimIsSpentOnceALevel) {
  BoosterLevel level;
  level.Stock(Type::SuperAim, 2);
  level.Press(Type::SuperAim);
  EXPECT_TRUE(level.harness.Scene().shooter->IsSuperAimEnabled());
  EXPECT_EQ(level.Stock(Type::SuperAim), 1);
  EXPECT_EQ(level.Loaded(), std::nullopt);  // super aim never takes the launcher's slot
  level.Press(Type::SuperAim);
  EXPECT_EQ(level.Stock(Type::SuperAim), 1);
}

TEST(BoosterButtons, ALockedBoosterShowsOnlyItsLockAndIgnoresPresses) {
  BoosterLevel level;
  level.Stock(Type::RainbowBubble, 4);
  LevelJsonInfo info;
  info.IsSuperAimAvailable = info.IsHorizontalBombAvailable = info.IsCircleBombAvailable =
      info.IsMissileBombAvailable = true;
  level.widget->Initialize(info);
  InGameBoosterButton& rainbow = level.Button(Type::RainbowBubble);
  engine::ui::UiButton& view = *rainbow.View();
  EXPECT_TRUE(view.GetChild("locked")->Visible());
  for (const char* child : {"normal", "booster", "amount", "amountText", "more"}) {
    EXPECT_FALSE(view.GetChild(child)->Visible()) << child;
  }
  level.Press(Type::RainbowBubble);
  level.Stock(Type::RainbowBubble, 5);  // a refresh keeps the lock
  EXPECT_EQ(level.Loaded(), std::nullopt);
  EXPECT_FALSE(rainbow.AmountBadgeShown());
  EXPECT_TRUE(view.GetChild("locked")->Visible());
}

TEST(BoosterButtons, EveryStockChangeRedrawsTheBadge) {
  BoosterLevel level;
  InGameBoosterButton& missile = level.Button(Type::Missile);
  EXPECT_TRUE(missile.MoreBadgeShown());
  // Bought twice over: each change reaches the badge, count and all.
  level.data->AddProps(Type::Missile, 3);
  level.popups->ExecuteEvent();
  EXPECT_TRUE(missile.AmountBadgeShown());
  EXPECT_EQ(missile.ShownAmount(), 3);
  level.data->AddProps(Type::Missile, 2);
  level.popups->ExecuteEvent();
  EXPECT_EQ(missile.ShownAmount(), 5);
  // A use lowers it; a stock emptied elsewhere brings the get-more badge back.
  level.Press(Type::Missile);
  EXPECT_EQ(missile.ShownAmount(), 4);
  level.Stock(Type::Missile, 0);
  EXPECT_TRUE(missile.MoreBadgeShown());
  EXPECT_FALSE(missile.AmountBadgeShown());
}

TEST(BoosterButtons, TheStockIsTheStoredKey) {
  BoosterLevel level;
  level.harness.GetEngine().Prefs().SetInt("num_boosters_3", 2);
  level.popups->ExecuteEvent();
  EXPECT_EQ(level.Button(Type::CircleBomb).ShownAmount(), 2);
  level.Press(Type::CircleBomb);
  EXPECT_EQ(level.harness.GetEngine().Prefs().GetInt("num_boosters_3"), 1);
}

// --- the shop ------------------------------------------------------------------------------------------------

TEST(BoosterShop, ExactlyThePriceBuysAPackAndUsesOneAtOnce) {
  BoosterLevel level;
  const int price = level.data->GetBoosterCost(Type::HorizontalBomb);
  const int pack = level.data->GetBoosterAmountForConfig(Type::HorizontalBomb);
  level.data->SetCoins(price);
  level.Press(Type::HorizontalBomb);
  FBuyBoosters* shop = level.Shop();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->BuyBubbleType(), Type::HorizontalBomb);
  EXPECT_EQ(shop->Main()->GetChild("txt_number")->Text(), "X" + std::to_string(pack));
  engine::ui::UiButton* buy = level.ShopButton("btn_buy");
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->Title(), std::to_string(price));
  EXPECT_FALSE(buy->Greyed());
  level.harness.StepFrames(30);  // the popup's show

  SoundPlayer::ClearRequestedClips();
  level.Tap(*buy);
  EXPECT_EQ(level.Shop(), nullptr);
  EXPECT_EQ(level.data->Coins(), 0);
  EXPECT_EQ(SoundPlayer::CountOf("CoinsPopButton"), 1);
  // The button pressed itself again: one of the pack is in the launcher.
  EXPECT_EQ(level.Loaded(), Type::HorizontalBomb);
  EXPECT_EQ(level.Stock(Type::HorizontalBomb), pack - 1);
  EXPECT_EQ(level.Button(Type::HorizontalBomb).ShownAmount(), pack - 1);
  EXPECT_EQ(level.harness.Phase(), GameLoopState::Aim_2);
}

// A bought pack flies to its button: the shop asks the level's screen, whose animation manager sends one
// booster icon per booster of the pack.
TEST(BoosterShop, ABoughtPackFliesToItsButton) {
  BoosterLevel level;
  AnimManager* animations = level.harness.GetEngine().GetWorld().FindObjectOfType<AnimManager>();
  ASSERT_NE(animations, nullptr);
  ASSERT_TRUE(animations->Props().empty());
  level.data->SetCoins(level.data->GetBoosterCost(Type::CircleBomb));
  level.Press(Type::CircleBomb);
  level.harness.StepFrames(30);
  level.Tap(*level.ShopButton("btn_buy"));
  EXPECT_EQ(int(animations->Props().size()), level.data->GetBoosterAmountForConfig(Type::CircleBomb));
}

// The shop's title and description: the booster's rows of the shop's text table, in the stored language.
struct ShopTextCase {
  Type type;
  int language;
  const char* title;
  const char* description;
};

class BoosterShopTexts : public ::testing::TestWithParam<ShopTextCase> {};

TEST_P(BoosterShopTexts, ComeFromTheBoostersRowsInTheStoredLanguage) {
  const ShopTextCase& c = GetParam();
  BoosterLevel level;
  ASSERT_TRUE(level.data->SetLanguage(c.language, false));
  level.Press(c.type);
  FBuyBoosters* shop = level.Shop();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->Main()->GetChildAs<engine::ui::UiText>("title")->DisplayText(), c.title);
  EXPECT_EQ(shop->Main()->GetChildAs<engine::ui::UiText>("txt_des")->DisplayText(), c.description);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BoosterShopTexts,
    ::testing::Values(
        ShopTextCase{Type::RainbowBubble, 14, "Bulle arc-en-ciel",
                     "Éclate chaque groupe de bulles de même couleur qu'elle touche."},
        ShopTextCase{Type::Missile, 40, "导弹", "笔直穿过泡泡，摧毁沿途的每一个泡泡。"},
        ShopTextCase{Type::HorizontalBomb, 10, "Horizontal Bomb", "Clears the whole row where it lands."},
        // Super aim has no rows of its own: the circle bomb's.
        ShopTextCase{Type::SuperAim, 14, "Bombe circulaire",
                     "Fait exploser toutes les bulles autour de son point d'impact."}));

TEST(BoosterShop, OneCoinShortGreysTheBuyButton) {
  BoosterLevel level;
  const int price = level.data->GetBoosterCost(Type::Missile);
  level.data->SetCoins(price - 1);
  level.Press(Type::Missile);
  engine::ui::UiButton* buy = level.ShopButton("btn_buy");
  ASSERT_NE(buy, nullptr);
  EXPECT_TRUE(buy->Greyed());
  EXPECT_FALSE(buy->Touchable());
  level.harness.StepFrames(30);
  level.Tap(*buy);
  EXPECT_NE(level.Shop(), nullptr);
  EXPECT_EQ(level.data->Coins(), price - 1);
  EXPECT_EQ(level.Stock(Type::Missile), 0);
  // Closing the shop gives the level back.
  level.Tap(*level.Shop()->Main()->GetChild("btn_close"));
  EXPECT_EQ(level.Shop(), nullptr);
  EXPECT_EQ(level.harness.Phase(), GameLoopState::Aim_2);
  EXPECT_EQ(level.Loaded(), std::nullopt);
}

// --- the shop's rewarded video, through the advertising manager and a scripted host ----------------------------

// A host that answers nothing by itself, installed for the level's lifetime; the advertising manager drives a
// bridge of the test's own. Declared before the level so it outlives the level's engine.
struct ScriptedHost {
  std::shared_ptr<engine::host::HeadlessHost> host =
      std::make_shared<engine::host::HeadlessHost>(engine::host::HeadlessHostOptions{"", "", 1000000, 1});
  std::shared_ptr<engine::host::HostSdk> previous = engine::host::InstallHost(host);
  MivoBridgeHelper bridge;
  ~ScriptedHost() { engine::host::InstallHost(previous); }
  // One advert answer of the host, handed to the game.
  static void Answer(int code) {
    HostMessageReceiver::java_NimboADSMessage(R"({"code":)" + std::to_string(code) + R"(,"msg":"","data":""})");
    HostMessageReceiver::Update();
  }
};

struct VideoShopLevel : ScriptedHost, BoosterLevel {
  explicit VideoShopLevel(bool videoReady) {
    ThirdAdManager* ads = ThirdAdManager::Instance(harness.GetEngine().GetWorld());
    ads->UseBridge(bridge);
    bridge.OnStart();
    ads->OnStart();
    if (videoReady) Answer(Nimbo::AdsCode::RESULT_CODE_REWARDVIDEO_AdsLoaded);
  }
};

struct VideoCase {
  const char* name;
  bool ready;
  // The host's answer once the video shows (none when no video was ready).
  std::optional<int> answer;
  bool stocked;
};

class BoosterShopVideo : public ::testing::TestWithParam<VideoCase> {};

TEST_P(BoosterShopVideo, OnlyAWatchedVideoStocksThePackAndClosesTheShop) {
  const VideoCase& c = GetParam();
  VideoShopLevel level(c.ready);
  const int pack = level.data->GetBoosterAmountForConfig(Type::CircleBomb);
  level.data->SetCoins(0);
  level.Press(Type::CircleBomb);
  ASSERT_NE(level.Shop(), nullptr);
  level.harness.StepFrames(30);
  engine::ui::UiButton* video = level.ShopButton("btn_ad");
  ASSERT_NE(video, nullptr);
  level.data->Analytics.ClearSentEvents();
  level.Tap(*video);
  const std::vector<std::string>& sent = level.data->Analytics.SentEvents();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "video_BigBomb"), 1);
  if (c.answer) ScriptedHost::Answer(*c.answer);
  level.harness.StepFrames(2);

  EXPECT_EQ(level.Stock(Type::CircleBomb), c.stocked ? pack : 0);
  EXPECT_EQ(level.Shop() == nullptr, c.stocked);
  // A rewarded pack is stocked, not used: the launcher keeps its bubble, the badge shows the whole pack.
  EXPECT_EQ(level.Loaded(), std::nullopt);
  EXPECT_EQ(level.Button(Type::CircleBomb).AmountBadgeShown(), c.stocked);
  if (c.stocked) {
    EXPECT_EQ(level.Button(Type::CircleBomb).ShownAmount(), pack);
  }
}

TEST(BoosterShopVideoEvents, SuperAimSendsNoVideoEventButTheImpression) {
  VideoShopLevel level(true);
  level.Press(Type::SuperAim);
  ASSERT_NE(level.Shop(), nullptr);
  level.harness.StepFrames(30);
  level.data->Analytics.ClearSentEvents();
  level.Tap(*level.ShopButton("btn_ad"));
  EXPECT_EQ(level.data->Analytics.SentEvents(), std::vector<std::string>{"ad_impression"});
}

INSTANTIATE_TEST_SUITE_P(
    Answers, BoosterShopVideo,
    ::testing::Values(VideoCase{"Watched", true, Nimbo::AdsCode::RESULT_CODE_REWARDVIDEO_AdsComplete, true},
                      VideoCase{"Skipped", true, Nimbo::AdsCode::RESULT_CODE_REWARDVIDEO_AdsSkipped, false},
                      VideoCase{"Failed", true, Nimbo::AdsCode::RESULT_CODE_REWARDVIDEO_AdsError, false},
                      VideoCase{"NotReady", false, std::nullopt, false}),
    [](const ::testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Popvale
