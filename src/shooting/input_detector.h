#pragma once
// Taps on the launcher's side controls: each frame in which the primary pointer button goes down, and only while
// PlayManager allows shooting, the tapped object is looked up -- the swap icon or the energy orb first (their
// own circular tap areas), then any collider under the pointer -- and handed to PlayerBubbles.ProcessInput.
// Runs in every loop phase; the queue's own guards decide what happens.
//
// The swap icon and the energy orb are scene objects with a CircleCollider2D as their tap area.

#include <memory>
#include "platform/scene/component.h"
#include "shooting/shooting_context.h"

namespace Popvale {

class InputDetector : public engine::SceneComponentOf<InputDetector> {
 public:
  static constexpr const char* kComponentName = "InputDetector";

  // The level's parts (the camera, the side controls, the queue, the launcher), set by the level scene.
  std::shared_ptr<const ShootingContext> context;

  void Update() override;
};

}  // namespace Popvale
