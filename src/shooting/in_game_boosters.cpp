/*
 * Builds a column of booster buttons in the UI root and turns presses on them into applied
 * boosters, stock changes or a shop visit. The widget holds the buttons, the store pointer and the
 * level's flags; each button points back to the widget and reaches the store and the shooting
 * context through it. Awake builds the view with locked faces, Initialize brings the level's
 * availability, and Connect may come before or after Initialize, since each refreshes with what is
 * known so far. Start subscribes to stock changes, and OnDestroy ends the subscription and removes
 * the view.
 */
#include "shooting/in_game_boosters.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "board/level_info.h"
#include "game/level_phase.h"
#include "platform/engine/engine.h"
#include "platform/scene/object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_text.h"
#include "shooting/booster_store.h"
#include "shooting/player_bubbles.h"
#include "shooting/shooter.h"

namespace Popvale {

namespace {

using BoosterKind = PurchasableBoosterBubbleType;

// MakeButtonView gives these names to a button's children and SetShown, Shown and the text updates
// look the children up by them, so both sides must use the same constants; a name that is not
// found is skipped silently.
constexpr const char* kNormal = "normal";
constexpr const char* kLocked = "locked";
constexpr const char* kBooster = "booster";
constexpr const char* kMore = "more";
constexpr const char* kAmount = "amount";
constexpr const char* kAmountText = "amountText";

// The pictures the buttons are drawn with (the game's UI art).
constexpr const char* kSlotSprite = "UI_BoosterSlot";
constexpr const char* kLockedSlotSprite = "UI_BoosterSlotLocked";
constexpr const char* kAmountSprite = "UI_BoosterBadge";
constexpr const char* kMoreSprite = "UI_BoosterMore";

// Indexed by the booster type's number, so the order must follow the enum.
constexpr std::array<const char*, kPurchasableBoosterBubbleTypeCount> kDefaultSprites = {
    "UI_BoosterSuperAim", "UI_BoosterRainbow", "UI_BoosterHorizontalBomb", "UI_BoosterCircleBomb",
    "UI_BoosterMissile"};

template <class T>
T* AddChildOf(engine::ui::UiObject& parent, const char* name, engine::Vec2 pos, engine::Vec2 size) {
  // The parent takes ownership through AddChild; the pointer handed back is only borrowed.
  auto child = std::make_unique<T>();
  child->SetName(name);
  child->SetPosition(pos);
  child->SetSize(size);
  return static_cast<T*>(parent.AddChild(std::move(child)));
}

engine::ui::UiImage* AddImage(engine::ui::UiObject& parent, const char* name, const char* sprite, engine::Vec2 pos,
                              engine::Vec2 size) {
  auto* image = AddChildOf<engine::ui::UiImage>(parent, name, pos, size);
  image->SetSprite(sprite);
  // The pictures lie over the button, so they are made untouchable to leave the press to the
  // button itself.
  image->SetTouchable(false);
  return image;
}

// One button: the two backgrounds, the booster's picture and the two badges over its top-right corner.
engine::ui::UiButton* MakeButtonView(engine::ui::UiObject& row, BoosterKind type, engine::Vec2 pos) {
  using engine::Vec2;
  constexpr float size = InGameBoostersWidget::kButtonSize;
  const std::string name = "btn_booster" + std::to_string(int(type));
  auto* button = AddChildOf<engine::ui::UiButton>(row, name.c_str(), pos, {size, size});
  AddImage(*button, kNormal, kSlotSprite, {0.0f, 0.0f}, {size, size});
  AddImage(*button, kLocked, kLockedSlotSprite, {0.0f, 0.0f}, {size, size});
  AddImage(*button, kBooster, kDefaultSprites[size_t(type)], {18.0f, 14.0f}, {size - 36.0f, size - 36.0f});
  constexpr float badge = 56.0f;
  // With a 124 button and a 56 badge this gives x = 78, so the badge spans 78 to 134 and sticks
  // out 10 to the right and 14 above. The column in BuildView leaves 20 spare on those two sides
  // for it.
  const Vec2 badgePos = {size - badge + 10.0f, -14.0f};
  AddImage(*button, kAmount, kAmountSprite, badgePos, {badge, badge});
  auto* text = AddChildOf<engine::ui::UiText>(*button, kAmountText, badgePos, {badge, badge});
  engine::ui::UiTextRun style;
  style.fontSize = 32.0f;
  style.color = engine::Color::White();
  style.outline = {0.45f, 0.05f, 0.12f, 1.0f};
  style.outlineWidth = 3.0f;
  style.align = engine::ui::TextHAlign::Center;
  style.valign = engine::ui::TextVAlign::Middle;
  style.bold = true;
  text->SetStyle(style);
  text->SetTouchable(false);
  AddImage(*button, kMore, kMoreSprite, badgePos, {badge, badge});
  return button;
}

}  // namespace

// --- the button ----------------------------------------------------------------------------------------------

void InGameBoosterButton::Attach(InGameBoostersWidget* widget, BoosterKind type, engine::ui::UiButton* view) {
  widget_ = widget;
  boosterBubbleType_ = type;
  view_ = view;
  // The handler captures this button's address, which holds because the buttons sit in the
  // widget's own array; OnDestroy removes the view along with its handler.
  if (view_) view_->onClick = [this](engine::ui::UiButton&) { OnButtonPressed(); };
}

void InGameBoosterButton::SetShown(const char* child, bool shown) const {
  if (engine::ui::UiObject* object = view_ ? view_->GetChild(child) : nullptr) object->SetVisible(shown);
}

bool InGameBoosterButton::Shown(const char* child) const {
  const engine::ui::UiObject* object = view_ ? view_->GetChild(child) : nullptr;
  return object && object->Visible();
}

bool InGameBoosterButton::AmountBadgeShown() const { return Shown(kAmount) && Shown(kAmountText); }
bool InGameBoosterButton::MoreBadgeShown() const { return Shown(kMore); }

engine::Vec3 InGameBoosterButton::ScreenPosition() const {
  if (!view_) return {0.0f, 0.0f, 0.0f};
  // The local centre, (62, 62) for a 124 button, is mapped through the parents' placement, so the
  // result follows the column when the window changes shape.
  const engine::Vec2 centre = view_->LocalToRoot().Apply({view_->Size().x / 2.0f, view_->Size().y / 2.0f});
  return {centre.x, centre.y, 0.0f};
}

void InGameBoosterButton::Initialize(const std::string& boosterSprite, int amount, bool available) {
  isAvailable_ = available;
  SetShown(kNormal, available);
  SetShown(kLocked, !available);
  SetShown(kBooster, available);
  if (!available) {
    SetShown(kMore, false);
    SetShown(kAmount, false);
    SetShown(kAmountText, false);
    return;
  }
  if (engine::ui::UiObject* picture = view_ ? view_->GetChild(kBooster) : nullptr) {
    // An empty name keeps the picture set when the view was built.
    if (!boosterSprite.empty()) picture->SetSprite(boosterSprite);
  }
  if (amount < 1) {
    ShowMore();
  } else {
    ShowAmount(amount);
  }
}

void InGameBoosterButton::ShowAmount(int amount) {
  shownAmount_ = amount;
  if (auto* text = view_ ? view_->GetChildAs<engine::ui::UiText>(kAmountText) : nullptr) {
    text->SetText(std::to_string(amount));
  }
  SetShown(kAmount, true);
  SetShown(kAmountText, true);
  SetShown(kMore, false);
}

void InGameBoosterButton::ShowMore() {
  shownAmount_ = 0;
  if (auto* text = view_ ? view_->GetChildAs<engine::ui::UiText>(kAmountText) : nullptr) text->SetText("0");
  SetShown(kAmount, false);
  SetShown(kAmountText, false);
  SetShown(kMore, true);
}

// Returns whether the booster took effect, which OnButtonPressed needs before it lowers the stock.
// Super aim counts as applied once the shooter has been told; the others depend on the launcher
// accepting the bubble.
bool InGameBoosterButton::Apply() {
  const ShootingContext* context = widget_ ? widget_->context.get() : nullptr;
  if (!context) return false;
  if (boosterBubbleType_ == BoosterKind::SuperAim) {
    if (!context->shooter) return false;
    context->shooter->ApplySuperAim();
    return true;
  }
  return context->playerBubbles && context->playerBubbles->CreatePurchasableBoosterBubble(boosterBubbleType_);
}

void InGameBoosterButton::OpenShop() {
  BoosterStore* store = widget_ ? widget_->Store() : nullptr;
  if (!store) return;
  ShowMore();
  // A purchase with coins presses this button again, if the level is still there.
  const engine::Ref<InGameBoostersWidget> widget(widget_);
  // The callback may run after the level has gone, so it holds the widget reference and a copy of
  // the type instead of this button's address.
  const BoosterKind type = boosterBubbleType_;
  store->OpenBoosterShop(type, ScreenPosition(), [widget, type] {
    if (InGameBoostersWidget* live = widget.Get()) live->Button(type).OnButtonPressed();
  });
}

void InGameBoosterButton::OnButtonPressed() {
  const ShootingContext* context = widget_ ? widget_->context.get() : nullptr;
  if (!isAvailable_ || !context) return;
  PlayerBubbles* launcher = context->playerBubbles;
  if (!launcher || launcher->isPlayingEndGameSequence) return;
  if (boosterBubbleType_ == BoosterKind::SuperAim && context->shooter && context->shooter->IsSuperAimEnabled()) return;
  if (!context->phase || context->phase->CurrentState() != GameLoopState::Aim_2) return;

  BoosterStore* store = widget_->Store();
  // Without a store the count is 0, which leads to OpenShop and its early return. A count above 0
  // therefore implies a store, and the spending branch below uses it unchecked.
  const int count = store ? store->GetBoosterAmount(boosterBubbleType_) : 0;
  if (!launcher->IsSpecialBubbleActive) {
    if (count <= 0) {
      OpenShop();
      return;
    }
    // The stock goes down only for a booster that took effect.
    if (!Apply()) return;
    // From a count of 3, 2 is stored and shown; from 1, 0 is stored and the get-more badge
    // replaces the count.
    const int left = count - 1;
    store->SetBoosterAmount(boosterBubbleType_, left);
    if (left > 0) {
      ShowAmount(left);
    } else {
      ShowMore();
    }
    return;
  }

  const std::optional<BoosterKind> loaded = launcher->LoadedBoosterType();
  if (!loaded) return;  // the energy bubble stands in: nothing to take back or to buy
  if (*loaded == boosterBubbleType_) {
    // A refused recovery must leave the stock alone, or the player would gain a booster while one
    // is still loaded.
    if (!launcher->RecoverBoosterBubble(boosterBubbleType_)) return;
    const int back = count + 1;
    if (store) store->SetBoosterAmount(boosterBubbleType_, back);
    ShowAmount(back);
    return;
  }
  // If the other booster is still loaded when a purchase presses this button again, the new count
  // is above 0 and nothing is spent; the bought boosters stay in stock.
  if (count <= 0) OpenShop();
}

void InGameBoosterButton::OnUpdate() {
  BoosterStore* store = widget_ ? widget_->Store() : nullptr;
  UpdateAmount(store ? store->GetBoosterAmount(boosterBubbleType_) : 0);
}

void InGameBoosterButton::UpdateAmount(int newAmount) {
  // A locked button ignores stock changes, otherwise a purchase would put a badge on its locked
  // face.
  if (!isAvailable_) return;
  if (newAmount > 0) {
    ShowAmount(newAmount);
  } else {
    ShowMore();
  }
}

// --- the widget ----------------------------------------------------------------------------------------------

void InGameBoostersWidget::Awake() {
  for (size_t i = 0; i < boosterSprites.size(); ++i) {
    // Sprites set before Awake are kept; only the empty entries get a default.
    if (boosterSprites[i].empty()) boosterSprites[i] = kDefaultSprites[i];
  }
  BuildView();
}

void InGameBoostersWidget::BuildView() {
  using engine::Vec2;
  engine::ui::UiRoot& root = GetEngine().GetUi();
  const Vec2 rootSize = root.Size();
  auto view = std::make_unique<engine::ui::UiComponent>();
  view->SetName("InGameBoosters");
  view->SetSize(rootSize);
  view->AddRelation(engine::ui::kRelateSize);

  // A column along the right edge of the design, from the bottom up, clear of the launcher's bubbles and tap areas
  // in the middle; it keeps its offset from the screen's centre and its distance to the bottom, whatever the
  // window's shape.
  const float columnHeight =
      kButtonSize * kPurchasableBoosterBubbleTypeCount + kButtonGap * (kPurchasableBoosterBubbleTypeCount - 1) + 20.0f;
  // Five buttons and four gaps make 5 * 124 + 4 * 12 + 20 = 688 high, and the width is 144.
  const Vec2 columnSize = {kButtonSize + 20.0f, columnHeight};
  // The x is measured from the root's centre, not its right edge: a 1080 wide root gives 540 + 540
  // - 16 - 144 = 920, and a 1280 wide one gives 1020.
  auto* row = AddChildOf<engine::ui::UiComponent>(
      *view, "buttons",
      {rootSize.x / 2.0f + engine::ui::kUiDesignSize.x / 2.0f - kRightMargin - columnSize.x,
       rootSize.y - columnSize.y - kBottomMargin},
      columnSize);
  row->SetRelations(engine::ui::kRelateCenterX | engine::ui::kRelateBottom);
  for (int i = 0; i < kPurchasableBoosterBubbleTypeCount; ++i) {
    const BoosterKind type = BoosterKind(i);
    // The first booster at the bottom, nearest the launcher.
    const float fromTop = float(kPurchasableBoosterBubbleTypeCount - 1 - i) * (kButtonSize + kButtonGap) + 20.0f;
    engine::ui::UiButton* button = MakeButtonView(*row, type, {0.0f, fromTop});
    buttons_[size_t(i)].Attach(this, type, button);
    // Shows the locked face until the level's flags arrive. It has to follow Attach, because
    // without a view there is nothing to switch.
    buttons_[size_t(i)].Initialize("", 0, false);
  }
  // Both the life token and the raw pointer are taken before the move, which leaves the local
  // pointer empty. The root owns the view from then on, and the token tells OnDestroy whether it
  // still exists.
  viewLife_ = view->LifeToken();
  view_ = view.get();
  root.AddView(std::move(view));
}

void InGameBoostersWidget::Connect(BoosterStore* store) {
  if (store_ == store) return;
  // Must run before store_ changes, because the subscription id belongs to the old store.
  Unsubscribe();
  store_ = store;
  if (started_) Subscribe();
  if (levelKnown_) RefreshAll();
}

void InGameBoostersWidget::Initialize(const LevelJsonInfo& levelInfo) {
  // Same order as the booster types, since RefreshAll reads this array by type number.
  available_ = {levelInfo.IsSuperAimAvailable, levelInfo.IsRainbowBombAvailable, levelInfo.IsHorizontalBombAvailable,
                levelInfo.IsCircleBombAvailable, levelInfo.IsMissileBombAvailable};
  levelKnown_ = true;
  RefreshAll();
}

void InGameBoostersWidget::RefreshAll() {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const int amount = store_ ? store_->GetBoosterAmount(BoosterKind(i)) : 0;
    buttons_[i].Initialize(boosterSprites[i], amount, available_[i]);
  }
}

// Uses at(), so a type outside the array throws instead of reading past its end.
InGameBoosterButton& InGameBoostersWidget::Button(BoosterKind type) { return buttons_.at(size_t(type)); }
const InGameBoosterButton& InGameBoostersWidget::Button(BoosterKind type) const { return buttons_.at(size_t(type)); }

void InGameBoostersWidget::Start() {
  started_ = true;
  Subscribe();
}

void InGameBoostersWidget::Subscribe() {
  // An id of 0 means not subscribed, so a store has to hand out non-zero ids. The check also keeps
  // a repeated call from subscribing twice.
  if (!store_ || subscription_ != 0) return;
  // The callback captures the widget itself, so the subscription must end before the widget does.
  subscription_ = store_->SubscribeStockChanges([this] {
    for (InGameBoosterButton& button : buttons_) button.OnUpdate();
  });
}

void InGameBoostersWidget::Unsubscribe() {
  if (store_ && subscription_ != 0) store_->UnsubscribeStockChanges(subscription_);
  subscription_ = 0;
}

void InGameBoostersWidget::OnDestroy() {
  Unsubscribe();
  store_ = nullptr;
  // The root may have dropped the view already, in which case view_ dangles and must not be passed
  // on.
  if (!viewLife_.expired()) GetEngine().GetUi().RemoveView(view_);
  view_ = nullptr;
  // Clears each button's view pointer while keeping its type, so later badge updates find no view
  // and do nothing.
  for (InGameBoosterButton& button : buttons_) button.Attach(this, button.Type(), nullptr);
}

}  // namespace Popvale
