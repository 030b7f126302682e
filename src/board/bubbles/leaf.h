#pragma once
// A leaf shown above the top row; the leaves goal counts them. Destroy() starts its exit: DestroyDelay seconds
// later (game time) it fires the animation trigger "Reset", puts its mouth back to scale (1, 1, 1), shows its tears
// and returns itself to its pool. Activation clears the exit.
//
// Children by position: 0 the visual (with the animator), 1 the mouth, 2 the tears (cached on creation).

#include <string>

#include "platform/scene/component.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace Popvale {

class FxPool;

class Leaf final : public engine::ComponentOf<Leaf> {
 public:
  static constexpr float DestroyDelay = 2.0f;

  Popvale::FxPool* FxPool = nullptr;  // wired in the scene
  // The animation controller on the leaf's picture (see bubble_animations.h); nullptr when it has none.
  engine::Animator* animator = nullptr;
  engine::GameObject* mouth = nullptr;
  engine::GameObject* tears = nullptr;
  bool destroy = false;
  float accTime = 0.0f;

  void Destroy() { destroy = true; }
  // Takes one leaf effect from the effect pools and moves it to the leaf.
  void PlayParticleFx();

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Popvale
