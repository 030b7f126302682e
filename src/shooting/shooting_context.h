#pragma once
// The parts of one level that the launcher, the aiming and the prediction read: the rules' record and the
// shooting parts, filled once by the level scene (see level/level_context.h).

#include "rules/rules_context.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace Popvale {

class AimLine;
class InputDetector;
class PlayerBubbles;
class PredictFuture;
class Shooter;

struct ShootingContext : RulesContext {
  Shooter* shooter = nullptr;
  PlayerBubbles* playerBubbles = nullptr;
  PredictFuture* predictFuture = nullptr;
  AimLine* aimLine = nullptr;
  InputDetector* inputDetector = nullptr;
  ObjectPool* previewBubblePool = nullptr;
  ObjectPool* matchesBubblePool = nullptr;
  // The launcher's slots: P (its world y is the launcher line), S and T.
  engine::Transform* primaryPivot = nullptr;
  engine::Transform* secondaryPivot = nullptr;
  engine::Transform* thirdPivot = nullptr;
  // The side controls, each with a CircleCollider2D as its tap area.
  engine::GameObject* swapBubblesIcon = nullptr;
  engine::GameObject* energyOrb = nullptr;
  engine::ParticleSystem* energyOrbParticles = nullptr;
};

}  // namespace Popvale
