#pragma once
// The receiver's place in the scene: the component the managers carry, kept across scene loads. Before its first
// frame (Start, so that Configure can follow AddComponent) it connects the receiver to the host and starts the
// launch-time routine (when a launch step reporter is set). The host services themselves — MivoBridgeHelper::OnStart
// with this world's start steps (AnalyHelper::InitFireBase, then ThirdAdManager::OnStart: the first advert
// requests), the bridge's answer handlers, and the quick login — start only once the player has
// accepted the terms (the preference "AcceptTerms" holds 1): at once when they were accepted before, else in the
// first frame after. Every frame it hands the host's answers to the game (HostMessageReceiver::Update) and advances
// the routine on game time.

#include <memory>

#include "platform/scene/component.h"
#include "services/bridge/launch_step_port.h"
#include "services/bridge/launch_time_routine.h"

namespace Popvale {

class MivoBridgeHelper;

class HostReceiverObject final : public engine::SceneComponentOf<HostReceiverObject> {
 public:
  static constexpr const char* kComponentName = "HostReceiverObject";

  // The bridge it starts (nullptr: the process's MivoBridgeHelper) and who hears the launch steps (nullptr: no
  // routine). Set before the object's first frame.
  void Configure(MivoBridgeHelper* bridge, ILaunchStepReporter* launchSteps);

  void Start() override;
  void Update() override;

  const LaunchTimeRoutine* Routine() const { return routine_.get(); }
  // Whether the host services were started (the terms were accepted).
  bool ServicesStarted() const { return servicesStarted_; }
  // Starts the host services now when the terms are accepted and they have not started yet (the loading screen
  // calls it when the player accepts, so the services start before anything is reported).
  void StartServicesOnceConsented();

 private:

  MivoBridgeHelper* bridge_ = nullptr;
  ILaunchStepReporter* launchSteps_ = nullptr;
  std::unique_ptr<LaunchTimeRoutine> routine_;
  bool servicesStarted_ = false;
};

}  // namespace Popvale
