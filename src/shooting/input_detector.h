#pragma once
// Taps on the launcher's side controls: each frame in which the primary pointer button goes down, and only while
// PlayManager allows shooting, the tapped object is looked up -- the swap icon or the energy orb first (their
// own circular tap areas), then any collider under the pointer -- and handed to PlayerBubbles.ProcessInput.
// Runs in every loop phase; the queue's own guards decide what happens.
//
// The swap icon and the energy orb are scene objects with a CircleCollider2D as their tap area.

#include "platform/scene/component.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace Popvale {

class GameScreen;
class PlayerBubbles;
class Shooter;

class InputDetector : public engine::ComponentOf<InputDetector> {
 public:
  GameScreen* gameScreen = nullptr;
  PlayerBubbles* playerBubbles = nullptr;
  Shooter* shooter = nullptr;
  engine::GameObject* swapBubblesIcon = nullptr;
  engine::GameObject* energyOrb = nullptr;
  engine::Camera* mainCamera = nullptr;

  void Start() override;
  void Update() override;

  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Popvale
