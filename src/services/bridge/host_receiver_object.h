#pragma once
// The receiver's place in the scene: the component the first scene carries, kept across scene loads. Before its
// first frame (Start, so that Configure can follow AddComponent) it connects the receiver to the host, runs
// MivoBridgeHelper::OnStart and starts the launch-time routine (when a launch step reporter is set); every frame it
// hands the host's answers to the game (HostMessageReceiver::Update) and advances the routine on game time.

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

 private:
  MivoBridgeHelper* bridge_ = nullptr;
  ILaunchStepReporter* launchSteps_ = nullptr;
  std::unique_ptr<LaunchTimeRoutine> routine_;
};

}  // namespace Popvale
