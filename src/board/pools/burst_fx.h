#pragma once
// An effect that bursts each time it is shown: on the first frame of each showing it fires the trigger "Burst" of
// the animator in its children (its sprite grows out and fades, see BuildEffectTemplate). The object returns to its
// pool as before (AutoKillPooled); the animator's rest pose comes back with the next showing.

#include "platform/scene/component.h"

namespace Popvale {

class BurstFx final : public engine::ComponentOf<BurstFx> {
 public:
  static constexpr const char* kTrigger = "Burst";

  void OnEnable() override { due_ = true; }
  void Update() override;

 private:
  bool due_ = false;
};

}  // namespace Popvale
