/*
 * Awake links the progress store and the advertising manager, and OnDestroy undoes it.
 */
#include "progression/adverts_connection.h"

#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "progression/data_manager.h"
#include "services/ads/third_ad_manager.h"

namespace Popvale {

void AdvertsConnection::Awake() {
  ThirdAdManager* ads = ThirdAdManager::Instance(GetGameObject()->GetWorld());
  if (DataManager* data = DataManager::Instance()) {
    ads->SetInterstitialAdBaseWeight(static_cast<float>(data->InterstitialAdBaseWeight()));
    data->ConnectInterstitialAds(ads);
    connectedData_ = true;
  }
}

void AdvertsConnection::OnDestroy() {
  // The store is looked up again because it may be gone by now; the flag skips the disconnect when
  // Awake found no store.
  if (DataManager* data = DataManager::Instance(); data && connectedData_) data->ConnectInterstitialAds(nullptr);
}

}  // namespace Popvale
