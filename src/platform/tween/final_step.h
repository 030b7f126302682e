#pragma once
// A step that must happen once a sequence is over, however it ends: when the sequence reaches it, or at once when
// the sequence is killed before (a scene fade kills every tween). Game flags that a sequence's end clears use it,
// so a killed sequence never leaves them set. A sequence whose target was destroyed ends quietly, and then the
// step does not run either (whatever it would touch has gone).

#include "platform/tween/tween_handle.h"

namespace engine {

// Appends `step` as the sequence's last callback and runs it on an early kill instead; it runs at most once.
Sequence& AppendFinalStep(Sequence& sequence, TweenCallback step);

}  // namespace engine
