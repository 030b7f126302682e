#pragma once
// On pooled effects: returns its object to the pool named by its marker Delay seconds (game time) after each
// activation. An object without a pool is hidden instead, with one log line.

#include "platform/scene/component.h"

namespace Popvale {

class PooledObject;

class AutoKillPooled final : public engine::ComponentOf<AutoKillPooled> {
 public:
  float Delay = 1.0f;
  PooledObject* pooledObject = nullptr;
  float accTime = 0.0f;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Popvale
