#pragma once
// FBuyBoosters: the booster shop (package "Buy Boosters", item "Main"), opened over a level by a booster button
// whose stock is empty. It sells a pack of one launcher booster for coins, or gives the pack for a rewarded video.
//
// Init(type, buttomPos) (the opener's onOpened, before Start): the pack size GetBoosterAmountForConfig(type) as
// "X{0}" in "txt_number", the booster's icon in the loader "icon", the title and the description from the rows of
// the booster shop's text table in the stored language's column, the price GetBoosterCost(type) on "btn_buy"
// (greyed and untouchable when the coins do not reach it), and the banner shown (scene id "<Type> BuyBoosters").
// Start: "ani_show" plays; "btn_close" closes, "btn_buy" buys, "btn_ad" asks for a rewarded video.
//
// Buying (BuyBoosterOnClick): the popup closes, then DataManager::BuyProps(type, -1). Refused (the balance fell
// short meanwhile): "购买失败" is logged and nothing else happens. Bought: the pack flies to the button
// (PropsAnimation, when the level has one), "CoinsPopButton" plays and buyCompleted runs (the button presses
// itself again and uses one). Either way the stock watchers hear of it last (PopupManager::ExecuteEvent).
//
// The video (OnWatchVideo): the booster's video event is sent (none for super aim); over a level, "ad_impression"
// and the rewarded video "btn_watchVideo" for scene "1100{level}" / "第{level}关". Its answer:
//   watched  the day's rewarded count goes up (and "ad_reward_2time" when it was 1), the video is reported watched
//            and completed, the pack is added to the stock (not used: buyCompleted does not run), it flies to the
//            button and the popup closes;
//   skipped  reported watched but not completed; the popup stays;
//   other    (an error, no video ready) reported not watched, with the code; the popup stays.
// Then the stock watchers hear of it. An answer that comes after the popup has gone still stocks the pack.
//
// Closing hides the banner (scene id "<Type> BuyBoostersPopup").

#include <string>
#include <string_view>

#include "board/bubble_types.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "progression/popups/fpopup.h"

namespace engine::ui {
class UiComponent;
}

namespace Popvale {

class FBuyBoosters : public engine::SceneComponentOf<FBuyBoosters, FPopup> {
 public:
  static constexpr const char* kComponentName = "FBuyBoosters";
  static constexpr std::string_view kPackage = "Buy Boosters";
  static constexpr std::string_view kBannerSceneName = "BuyBoosters";
  static constexpr std::string_view kBuySound = "CoinsPopButton";

  // The icon address, the text rows and the video event of a booster (super aim and unknown values: the
  // circle bomb's rows, the icon left as it is, no event).
  struct Presentation {
    std::string_view icon;
    int titleRow = 0;
    int descriptionRow = 4;
    std::string_view videoEvent;
  };
  static Presentation PresentationOf(PurchasableBoosterBubbleType type);

  void Init(PurchasableBoosterBubbleType type, engine::Vec3 pos);
  void BuyBoosterOnClick();
  void OnWatchVideo();
  void Close() override;

  void Awake() override;
  void Start() override;

  PurchasableBoosterBubbleType BuyBubbleType() const { return buyBubbleType; }
  int BuyNumber() const { return buyNumber; }
  // The view's child "buy Boosters", or nullptr (no view).
  engine::ui::UiComponent* Main() const;

 private:
  // A row of the booster shop's text table in the stored language ("" when the table or the row is missing).
  std::string LocalText(int row) const;
  void FlyToButton() const;

  PurchasableBoosterBubbleType buyBubbleType = PurchasableBoosterBubbleType::SuperAim;
  int buyNumber = 0;
  engine::Vec3 buttomPos = {0.0f, 0.0f, 0.0f};
  bool initialized_ = false;
};

}  // namespace Popvale
