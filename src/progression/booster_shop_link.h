#pragma once
// What connects a level's booster buttons to the player's stocks and the booster shop: the stocks are the
// progress store's (DataManager), the shop is FBuyBoosters opened through the popup manager, and a stock change
// is the popup manager's UiUpdateEvent. It sits in the level's scene and leaves the buttons unconnected when it
// goes.

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "shooting/booster_store.h"

namespace engine {
class World;
}

namespace Popvale {

class InGameBoostersWidget;

class BoosterShopLink : public engine::SceneComponentOf<BoosterShopLink>, public BoosterStore {
 public:
  static constexpr const char* kComponentName = "BoosterShopLink";

  // Connects the widget (nullptr: nothing) and sets its buttons up again from the stored counts.
  void Connect(InGameBoostersWidget* widget);

  int GetBoosterAmount(PurchasableBoosterBubbleType type) const override;
  void SetBoosterAmount(PurchasableBoosterBubbleType type, int amount) override;
  void OpenBoosterShop(PurchasableBoosterBubbleType type, engine::Vec3 buttonPosition,
                       std::function<void()> buyCompleted) override;
  int SubscribeStockChanges(std::function<void()> refresh) override;
  void UnsubscribeStockChanges(int id) override;

  void OnDestroy() override;

 private:
  // Weakly: the scene may take the widget down first.
  engine::Ref<InGameBoostersWidget> widget_;
};

// Adds the link to the level's scene and connects the level's booster buttons to it.
BoosterShopLink* ConnectBoosterShop(engine::World& world, InGameBoostersWidget* widget);

}  // namespace Popvale
