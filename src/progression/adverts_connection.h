#pragma once
// Connects the progress store to the advertising manager, on the persistent manager object (Managers::Init adds it
// after the analytics connection): the advertising manager's base weight is the store's stored interstitial
// weight, and the store's interstitials (DataManager::InterstitialAdWeight) go to the advertising manager. Nothing
// is requested here. Destroyed, it disconnects the progress store.

#include "platform/scene/component.h"

namespace Popvale {

class AdvertsConnection : public engine::SceneComponentOf<AdvertsConnection> {
 public:
  static constexpr const char* kComponentName = "AdvertsConnection";

  void Awake() override;
  void OnDestroy() override;

 private:
  bool connectedData_ = false;
};

}  // namespace Popvale
