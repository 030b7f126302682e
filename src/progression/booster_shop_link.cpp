/*
 * Serves a level's booster buttons as their store by passing each request to the progress store or
 * the popup manager, both looked up per call. Without them, amounts read as 0 and the other
 * requests do nothing. The link and the widget point at each other, so Connect and OnDestroy keep
 * the two ends in step.
 */
#include "progression/booster_shop_link.h"

#include <utility>

#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "progression/data_manager.h"
#include "progression/popups/buy_boosters_popup.h"
#include "progression/popups/popup_manager.h"
#include "shooting/in_game_boosters.h"

namespace Popvale {

void BoosterShopLink::Connect(InGameBoostersWidget* widget) {
  InGameBoostersWidget* previous = widget_.Get();
  // The old widget is released only if it still uses this link; one since connected to another
  // store keeps that store.
  if (previous && previous != widget && previous->Store() == this) previous->Connect(nullptr);
  widget_ = widget;
  if (widget) widget->Connect(this);
}

int BoosterShopLink::GetBoosterAmount(PurchasableBoosterBubbleType type) const {
  const DataManager* data = DataManager::Instance();
  return data ? data->GetBoosterAmount(type) : 0;
}

void BoosterShopLink::SetBoosterAmount(PurchasableBoosterBubbleType type, int amount) {
  if (DataManager* data = DataManager::Instance()) data->SetBoosterAmount(type, amount);
}

void BoosterShopLink::OpenBoosterShop(PurchasableBoosterBubbleType type, engine::Vec3 buttonPosition,
                                      std::function<void()> buyCompleted) {
  PopupManager* popups = PopupManager::Instance();
  // `buyCompleted` is not called when no shop can open.
  if (!popups) return;
  popups->OpenFPopup<FBuyBoosters>([type, buttonPosition](FBuyBoosters* shop) { shop->Init(type, buttonPosition); },
                                   std::move(buyCompleted));
}

int BoosterShopLink::SubscribeStockChanges(std::function<void()> refresh) {
  PopupManager* popups = PopupManager::Instance();
  // 0 equals kNoSubscription, an id CallbackList never gives a subscriber, whose ids start at 1.
  return popups ? popups->UiUpdateEvent.Add(std::move(refresh)) : 0;
}

void BoosterShopLink::UnsubscribeStockChanges(int id) {
  if (PopupManager* popups = PopupManager::Instance()) popups->UiUpdateEvent.Remove(id);
}

void BoosterShopLink::OnDestroy() { Connect(nullptr); }

BoosterShopLink* ConnectBoosterShop(engine::World& world, InGameBoostersWidget* widget) {
  BoosterShopLink* link = world.CreateObject(BoosterShopLink::kComponentName)->AddComponent<BoosterShopLink>();
  link->Connect(widget);
  return link;
}

}  // namespace Popvale
