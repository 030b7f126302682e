/*
 * Offers one booster pack and delivers it by either of two routes. Init fixes the booster type,
 * pack size and target position, which both routes later use. Buying closes the popup first and
 * then settles the purchase within the same call, while the video route leaves it open and
 * finishes in a callback that may arrive after the popup is gone. Both end by telling
 * PopupManager, so stock displays can catch up.
 */
#include "progression/popups/buy_boosters_popup.h"

#include <memory>
#include <string>

#include "board/config/tables.h"
#include "board/level_info.h"
#include "game/sound_player.h"
#include "level/game_screen.h"
#include "level/props_animation.h"
#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_transition.h"
#include "progression/data_manager.h"
#include "progression/language_table.h"
#include "progression/popups/popup_manager.h"
#include "services/ads/third_ad_manager.h"
#include "services/analytics/sensers_helper.h"
#include "services/bridge/ads_code.h"

namespace Popvale {

namespace {

using BoosterKind = PurchasableBoosterBubbleType;

constexpr const char* kMain = "buy Boosters";
constexpr const char* kVideoPlacement = "btn_watchVideo";

// Built by appending: GCC 12 misreads a literal + temporary string chain.
std::string SceneId(int level) {
  // The level is appended without padding: level 7 gives "11007" and level 12 gives "110012".
  std::string id = "1100";
  return id.append(std::to_string(level));
}
std::string SceneName(int level) {
  std::string name = "第";
  return name.append(std::to_string(level)).append("关");
}
std::string BannerId(BoosterKind type, std::string_view suffix) {
  std::string id(ToString(type));
  return id.append(suffix);
}

}  // namespace

FBuyBoosters::Presentation FBuyBoosters::PresentationOf(BoosterKind type) {
  switch (type) {
    case BoosterKind::RainbowBubble: return {"ui://svt2qte9jdivxhh", 2, 6, "video_Windmill"};
    case BoosterKind::HorizontalBomb: return {"ui://svt2qte9jdivxhf", 1, 5, "video_HorizontalBomb"};
    case BoosterKind::CircleBomb: return {"ui://svt2qte9jdivxhd", 0, 4, "video_BigBomb"};
    case BoosterKind::Missile: return {"ui://svt2qte9jdivxhg", 3, 7, "video_Missile"};
    // The empty strings act as markers: Init then leaves the icon alone and OnWatchVideo sends no
    // booster event.
    default: return {"", 0, 4, ""};
  }
}

void FBuyBoosters::Awake() {
  // Set before the base Awake runs, so the base finds the package name already in place.
  PackageName = std::string(kPackage);
  FPopup::Awake();
}

// Gives nullptr not only without a view, but also when the child is absent or is not a component.
engine::ui::UiComponent* FBuyBoosters::Main() const {
  engine::ui::UiComponent* view = MainView();
  return view ? dynamic_cast<engine::ui::UiComponent*>(view->GetChild(kMain)) : nullptr;
}

std::string FBuyBoosters::LocalText(int row) const {
  const DataManager* data = DataManager::Instance();
  // Without a store English is used; a stored code that the table does not list gives nullptr and
  // so an empty text. Code 14, for example, leads to the suffix "French", which is the column read
  // below.
  const Language* language = FindLanguage(data ? data->language : kEnglishLanguageCode);
  const UnofficialMultisource* entry = UnofficialMultisourceLib::search(row);
  if (!entry || !language) return "";
  const TableValue value = (*entry)[language->suffix];
  return value.IsText() ? value.Text() : "";
}

void FBuyBoosters::Init(BoosterKind type, engine::Vec3 pos) {
  buyBubbleType = type;
  buttomPos = pos;
  // Tells Close that a banner has been requested and has to be taken down.
  initialized_ = true;
  DataManager* data = DataManager::Instance();
  // Without a store the popup still fills in, showing "X0", a price of 0 and a disabled buy
  // button.
  buyNumber = data ? data->GetBoosterAmountForConfig(type) : 0;
  if (engine::ui::UiComponent* main = Main()) {
    if (engine::ui::UiObject* number = main->GetChild("txt_number")) {
      std::string shown = "X";
      number->SetText(shown.append(std::to_string(buyNumber)));
    }
    const Presentation look = PresentationOf(type);
    if (engine::ui::UiObject* icon = main->GetChild("icon"); icon && !look.icon.empty()) {
      icon->SetUrl(std::string(look.icon));
    }
    if (auto* buy = dynamic_cast<engine::ui::UiButton*>(main->GetChild("btn_buy"))) {
      buy->SetTitle(std::to_string(data ? data->GetBoosterCost(type) : 0));
      // Decides only how the button looks and whether it gets a click handler. The balance can
      // change while the popup is open, so BuyBoosterOnClick still has to handle a refusal from
      // BuyProps.
      const bool affordable = data && data->IfHaveEnoughCoin(type);
      buy->SetGreyed(!affordable);
      buy->SetTouchable(affordable);
      if (affordable) AddClick(buy, "BuyBoosterOnClick", [this] { BuyBoosterOnClick(); });
    }
    AddClick(main->GetChild("btn_ad"), "OnWatchVideo", [this] { OnWatchVideo(); });
    const std::string title = LocalText(look.titleRow);
    const std::string description = LocalText(look.descriptionRow);
    // An empty lookup leaves the text the view already has, so a missing row does not blank the
    // label.
    if (engine::ui::UiObject* text = main->GetChild("title"); text && !title.empty()) text->SetText(title);
    if (engine::ui::UiObject* text = main->GetChild("txt_des"); text && !description.empty()) text->SetText(description);
  }
  ThirdAdManager::Instance(GetGameObject()->GetWorld())
      ->ShowBannerAd(BannerId(type, " BuyBoosters"), kBannerSceneName);
}

void FBuyBoosters::Start() {
  FPopup::Start();
  engine::ui::UiComponent* view = MainView();
  if (!view) return;
  if (engine::ui::UiTransition* show = view->GetTransition("ani_show")) show->Play(1);
  if (engine::ui::UiComponent* main = Main()) AddClick(main->GetChild("btn_close"), "Close", [this] { Close(); });
}

void FBuyBoosters::FlyToButton() const {
  // A parent screen without this animation skips the flight; the stock does not depend on it.
  if (PropsAnimation* animation = ParentScreenAs<PropsAnimation>()) {
    animation->GetPropsAnim(buyBubbleType, buyNumber, {0.0f, 0.0f}, buttomPos);
  }
}

void FBuyBoosters::BuyBoosterOnClick() {
  if (IsClosed()) return;
  // What the close leaves behind: the purchase and its follow-up run after the popup has gone.
  const std::function<void()> completed = buyCompleted;
  // Closing before the purchase makes IsClosed true at once, so a second click cannot buy again.
  // FlyToButton reads the members after this point, so the component has to outlive the close
  // until this method returns.
  Close();
  DataManager* data = DataManager::Instance();
  // A missing store gives the same -1 as a refused purchase, so both take the failure branch.
  const int bought = data ? data->BuyProps(buyBubbleType, -1) : -1;
  if (bought == -1) {
    engine::Log::Info("购买失败");
  } else {
    FlyToButton();
    SoundPlayer::PlaySoundFx(kBuySound);
    // Runs after the purchase has been made, so the follow-up can draw on the new stock.
    if (completed) completed();
  }
  if (PopupManager* manager = PopupManager::Instance()) manager->ExecuteEvent();
}

void FBuyBoosters::OnWatchVideo() {
  if (IsClosed()) return;
  DataManager* data = DataManager::Instance();
  const Presentation look = PresentationOf(buyBubbleType);
  // Sent before the screen is looked up, so the request counts even when there is no level screen
  // and the method stops below.
  if (data && !look.videoEvent.empty()) data->Analytics.SendMessage(look.videoEvent);
  const GameScreen* screen = ParentScreenAs<GameScreen>();
  if (!screen) return;
  // The loaded level's own number is preferred; LevelNum serves while no level info is present.
  const int level = screen->levelInfo ? screen->levelInfo->Number : screen->LevelNum;
  if (data) data->Analytics.SendMessage("ad_impression");
  engine::World& world = GetGameObject()->GetWorld();
  // The answer may come after the popup has been destroyed, so the callback holds it through a Ref
  // and takes type, pack size and level as copies. The world is captured by reference and
  // therefore has to outlive the request.
  const engine::Ref<FBuyBoosters> self(this);
  const BoosterKind type = buyBubbleType;
  const int number = buyNumber;
  ThirdAdManager::Instance(world)->ShowVideoAd(
      ThirdAdOP(kVideoPlacement, SceneId(level), SceneName(level)),
      [self, type, number, level, &world](bool success, int code) {
        // Looked up when the answer arrives, not captured, because the wait for a video can be
        // long.
        DataManager* store = DataManager::Instance();
        SensersHelper* reports = SensersHelper::Instance(world);
        const std::string id = SceneId(level);
        const std::string name = SceneName(level);
        if (success) {
          if (store) {
            // This is the count before the increase, so the event goes with the second reward: 0
            // to 1 sends nothing, 1 to 2 sends it, 2 to 3 sends nothing.
            const int previous = store->ADRewardTime();
            store->SetADRewardTime(previous + 1);
            if (previous == 1) store->Analytics.SendMessage("ad_reward_2time");
          }
          reports->OnVideoWatch(true, id, name, std::to_string(code));
          reports->OnVideoComplete(true, id, name);
          if (store) store->AddProps(type, number);
          // Two checks are needed: the Ref covers a popup that no longer exists, IsClosed one that
          // has closed but is still there. The pack has been added by now, so either case loses
          // just the flight.
          if (FBuyBoosters* popup = self.Get(); popup && !popup->IsClosed()) {
            popup->FlyToButton();
            popup->Close();
          }
        } else if (code == Nimbo::AdsCode::RESULT_CODE_REWARDVIDEO_AdsSkipped) {
          reports->OnVideoWatch(true, id, name, std::to_string(code));
          reports->OnVideoComplete(false, id, name);
        } else {
          reports->OnVideoWatch(false, id, name, std::to_string(code));
        }
        if (PopupManager* manager = PopupManager::Instance()) manager->ExecuteEvent();
      });
}

void FBuyBoosters::Close() {
  // Makes repeated calls harmless, for instance the close button followed by a video answer.
  if (IsClosed()) return;
  FPopup::Close();
  // A popup closed before Init has requested no banner, so there is none to hide.
  if (!initialized_) return;
  ThirdAdManager::Instance(GetGameObject()->GetWorld())
      ->CloseBannerAd(BannerId(buyBubbleType, " BuyBoostersPopup"), kBannerSceneName);
}

}  // namespace Popvale
