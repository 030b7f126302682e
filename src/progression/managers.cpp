#include "progression/managers.h"

#include <utility>

#include "game/play_manager.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "progression/adverts_connection.h"
#include "progression/analytics_connection.h"
#include "progression/data_manager.h"
#include "progression/popups/popup_manager.h"
#include "progression/scenes_manager.h"
#include "services/ads/third_ad_manager.h"
#include "services/analytics/analy_helper.h"
#include "services/bridge/host_receiver_object.h"
#include "services/bridge/mivo_bridge_helper.h"

namespace Popvale {

namespace {

engine::Ref<Managers>& Global() {
  static engine::Ref<Managers> global;
  return global;
}

// The bridge's start steps run in the world of the managers that set them; a step of an engine that is gone does
// nothing.
void SetBridgeStartSteps(AnalyticsConnection* analytics, AdvertsConnection* adverts) {
  MivoStartSteps steps;
  steps.InitAnalytics = [connection = engine::Ref<AnalyticsConnection>(analytics)] {
    if (AnalyticsConnection* alive = connection.Get()) {
      AnalyHelper::Instance(alive->GetGameObject()->GetWorld())->InitFireBase();
    }
  };
  steps.StartAdverts = [connection = engine::Ref<AdvertsConnection>(adverts)] {
    if (AdvertsConnection* alive = connection.Get()) {
      ThirdAdManager::Instance(alive->GetGameObject()->GetWorld())->OnStart();
    }
  };
  MivoBridgeHelper::Instance().SetStartSteps(std::move(steps));
}

}  // namespace

Managers* Managers::GlobalInstance() { return Global().Get(); }

void Managers::Init(engine::World& world) {
  if (world.FindWithTag(kTag)) return;
  engine::GameObject* object = world.CreateObject(kComponentName);
  object->SetTag(kTag);
  Global() = engine::Ref<Managers>(object->AddComponent<Managers>());
  world.DontDestroyOnLoad(object);
  AddManager<DataManager>("DataManager");
  AddManager<ScenesManager>("ScenesManager");
  AddManager<PopupManager>("PopupManager");
  AddManager<PlayManager>("PlayManager");
  AnalyticsConnection* analytics = AddManager<AnalyticsConnection>("AnalyticsConnection");
  AdvertsConnection* adverts = AddManager<AdvertsConnection>("AdvertsConnection");
  SetBridgeStartSteps(analytics, adverts);
  AddManager<HostReceiverObject>(HostReceiverObject::kComponentName)->Configure(nullptr, analytics);
}

}  // namespace Popvale
