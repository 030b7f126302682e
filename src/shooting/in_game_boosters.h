#pragma once
// The column of five booster buttons beside the launcher: super aim, rainbow bubble, horizontal bomb, circle bomb and
// missile (button i offers PurchasableBoosterBubbleType i). Each shows how many of its booster the player owns.
//
// Faces of a button (children of its UI button):
//   locked     the level does not offer the booster: "locked" only; presses do nothing
//   owned      "normal", the booster's picture "booster", the count badge "amount" with its text "amountText"
//   none left  "normal", "booster" and the get-more badge "more" in place of the count badge
//
// A press (OnButtonPressed) acts only while the phase is Aim_2, never during the end-of-level sequence, and never
// for super aim once super aim is on:
//   nothing loaded, count > 0   the booster is applied (super aim, or a booster bubble loaded in place of the
//                               primary); only when it was, the count goes down by one and is stored
//   nothing loaded, count = 0   the shop opens; a purchase with coins presses the button again
//   this booster loaded         it is taken back and the count goes up by one and is stored
//   another booster loaded      with count 0 the shop opens; otherwise nothing
//   the energy bubble loaded    nothing
// A booster bubble loads only while the primary is in place and nothing swaps or refills
// (PlayerBubbles::CanLoadBooster), so a press in any other moment leaves the stock as it was.
//
// Badge refresh: from its first frame the widget follows the store's stock changes (a purchase, a rewarded
// video) and each change redraws every available button's badges from the stored counts.
//
// The view is the widget's own UI component, added to the UI root under any popup; it goes with the widget.

#include <array>
#include <memory>
#include <string>

#include "board/bubble_types.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "shooting/shooting_context.h"

namespace engine::ui {
class UiButton;
class UiComponent;
class UiObject;
class UiText;
}  // namespace engine::ui

namespace Popvale {

class BoosterStore;
struct LevelJsonInfo;

class InGameBoostersWidget;

class InGameBoosterButton {
 public:
  PurchasableBoosterBubbleType Type() const { return boosterBubbleType_; }
  bool IsAvailable() const { return isAvailable_; }
  // The count the badge shows (its text), and which badges are up.
  int ShownAmount() const { return shownAmount_; }
  bool AmountBadgeShown() const;
  bool MoreBadgeShown() const;
  // The UI button (nullptr before the view is built).
  engine::ui::UiButton* View() const { return view_; }
  // The button's centre in the UI root's design pixels.
  engine::Vec3 ScreenPosition() const;

  // Sets the button up for the level: its picture, the owned amount and whether the level offers it.
  void Initialize(const std::string& boosterSprite, int amount, bool available);
  void OnButtonPressed();
  // The store's stock changed: the badges follow the stored count.
  void OnUpdate();
  void UpdateAmount(int newAmount);

 private:
  friend class InGameBoostersWidget;
  void Attach(InGameBoostersWidget* widget, PurchasableBoosterBubbleType type, engine::ui::UiButton* view);
  // The count badge with its text, or the get-more badge.
  void ShowAmount(int amount);
  void ShowMore();
  void OpenShop();
  bool Apply();
  void SetShown(const char* child, bool shown) const;
  bool Shown(const char* child) const;

  InGameBoostersWidget* widget_ = nullptr;
  PurchasableBoosterBubbleType boosterBubbleType_ = PurchasableBoosterBubbleType::SuperAim;
  engine::ui::UiButton* view_ = nullptr;
  bool isAvailable_ = false;
  int shownAmount_ = 0;
};

class InGameBoostersWidget : public engine::SceneComponentOf<InGameBoostersWidget> {
 public:
  static constexpr const char* kComponentName = "InGameBoostersWidget";
  // Design pixels. The column stands at the bottom right of the 1080-wide design, the first booster lowest, clear
  // of the launcher's bubbles and tap areas and of the character at the bottom left; it keeps that place from the
  // screen's centre and bottom.
  static constexpr float kButtonSize = 124.0f;
  static constexpr float kButtonGap = 12.0f;
  static constexpr float kRightMargin = 16.0f;
  static constexpr float kBottomMargin = 12.0f;

  // The level's parts (the phase, the launcher, the aim), set by the level scene.
  std::shared_ptr<const ShootingContext> context;
  // The pictures of the five boosters, by type.
  std::array<std::string, kPurchasableBoosterBubbleTypeCount> boosterSprites;

  // The stocks and the shop; nullptr: every count reads 0 and no shop opens. Connecting sets the buttons up
  // again from the stored counts when the level is known.
  void Connect(BoosterStore* store);
  BoosterStore* Store() const { return store_; }

  // Sets the five buttons up for the level: amounts from the store, availability from the level's flags.
  void Initialize(const LevelJsonInfo& levelInfo);
  InGameBoosterButton& Button(PurchasableBoosterBubbleType type);
  const InGameBoosterButton& Button(PurchasableBoosterBubbleType type) const;
  engine::ui::UiComponent* View() const { return view_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  friend class InGameBoosterButton;
  void BuildView();
  void Subscribe();
  void Unsubscribe();
  void RefreshAll();

  std::array<InGameBoosterButton, kPurchasableBoosterBubbleTypeCount> buttons_;
  engine::ui::UiComponent* view_ = nullptr;
  std::weak_ptr<const int> viewLife_;
  BoosterStore* store_ = nullptr;
  std::array<bool, kPurchasableBoosterBubbleTypeCount> available_{};
  bool levelKnown_ = false;
  bool started_ = false;
  int subscription_ = 0;
};

}  // namespace Popvale
