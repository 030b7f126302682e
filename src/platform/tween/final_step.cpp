#include "platform/tween/final_step.h"

#include <memory>
#include <utility>

namespace engine {

Sequence& AppendFinalStep(Sequence& sequence, TweenCallback step) {
  auto pending = std::make_shared<TweenCallback>(std::move(step));
  auto runOnce = [pending] {
    if (!*pending) return;
    const TweenCallback once = std::move(*pending);
    *pending = nullptr;
    once();
  };
  // OnKill also fires after a normal end; the step has run by then and runs no second time.
  return sequence.AppendCallback(runOnce).OnKill(runOnce);
}

}  // namespace engine
