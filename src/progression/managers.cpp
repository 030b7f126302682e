/*
 * Init builds one tagged object that outlives scene loads and hangs a child for each manager under
 * it. AddManager finds that parent through GlobalInstance, so the shared reference has to be set
 * before the first child is made.
 */
#include "progression/managers.h"

#include "game/play_manager.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "progression/adverts_connection.h"
#include "progression/analytics_connection.h"
#include "progression/data_manager.h"
#include "progression/popups/popup_manager.h"
#include "progression/scenes_manager.h"
#include "services/host_receiver_object.h"

namespace Popvale {

namespace {

// The static sits inside a function, so it is built on first use and does not depend on the order
// in which globals are initialised.
engine::Ref<Managers>& Global() {
  static engine::Ref<Managers> global;
  return global;
}

}  // namespace

Managers* Managers::GlobalInstance() { return Global().Get(); }

void Managers::Init(engine::World& world) {
  // The tag is the test for earlier creation, so each screen can call Init without making a second
  // set.
  if (world.FindWithTag(kTag)) return;
  engine::GameObject* object = world.CreateObject(kComponentName);
  object->SetTag(kTag);
  // Must precede the AddManager calls: with no instance set they return nullptr and create
  // nothing.
  Global() = engine::Ref<Managers>(object->AddComponent<Managers>());
  world.DontDestroyOnLoad(object);
  AddManager<DataManager>("DataManager");
  AddManager<ScenesManager>("ScenesManager");
  AddManager<PopupManager>("PopupManager");
  AddManager<PlayManager>("PlayManager");
  // Kept in a variable because the host receiver below is configured with it.
  AnalyticsConnection* analytics = AddManager<AnalyticsConnection>("AnalyticsConnection");
  AddManager<AdvertsConnection>("AdvertsConnection");
  AddManager<HostReceiverObject>(HostReceiverObject::kComponentName)->Configure(nullptr, analytics);
}

}  // namespace Popvale
