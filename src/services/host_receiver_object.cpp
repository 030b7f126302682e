/*
 * Ties the host bridge to the scene's frame cycle: Start connects the receiver, Update pumps it,
 * and both try the consent gate, which opens once per object. The launch-time routine runs beside
 * the gate and does not wait for consent.
 */
#include "services/host_receiver_object.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "services/ads/third_ad_manager.h"
#include "services/analytics/analy_helper.h"
#include "services/bridge/host_message_receiver.h"
#include "services/bridge/mivo_bridge_helper.h"
#include "services/terms_consent.h"

namespace Popvale {

void HostReceiverObject::Configure(MivoBridgeHelper* bridge, ILaunchStepReporter* launchSteps) {
  bridge_ = bridge;
  launchSteps_ = launchSteps;
}

void HostReceiverObject::Start() {
  GetGameObject()->GetWorld().DontDestroyOnLoad(GetGameObject());
  HostMessageReceiver::Connect();
  engine::Log::Debug("HostReceiverObject: the host's answer receiver started");
  StartServicesOnceConsented();
  if (!launchSteps_) return;
  // The routine's clock holds this reference, so the engine must outlive the routine.
  const engine::Engine& owner = GetEngine();
  routine_ = std::make_unique<LaunchTimeRoutine>([&owner] { return owner.GetTime().time; }, *launchSteps_);
  routine_->Start();
}

void HostReceiverObject::Update() {
  HostMessageReceiver::Update();
  // Polled each frame, since consent may be stored at any moment after Start.
  StartServicesOnceConsented();
  if (routine_) routine_->Update();
}

void HostReceiverObject::StartServicesOnceConsented() {
  if (servicesStarted_ || !TermsAccepted(GetEngine().Prefs())) return;
  // Set before the services start, so a nested call returns at once.
  servicesStarted_ = true;
  MivoBridgeHelper& bridge = bridge_ ? *bridge_ : MivoBridgeHelper::Instance();
  // The bridge's start steps belong to this world: they run now, inside OnStart, and the next receiver that
  // starts (a new engine's) sets its own.
  engine::World& world = GetGameObject()->GetWorld();
  bridge.SetStartSteps({.InitAnalytics = [&world] { AnalyHelper::Instance(world)->InitFireBase(); },
                        .StartAdverts = [&world] { ThirdAdManager::Instance(world)->OnStart(); }});
  bridge.OnStart();
  // The steps hold a reference to this world; clearing them keeps the bridge from using it later.
  bridge.SetStartSteps({});
  bridge.QuickLogin();
}

}  // namespace Popvale
