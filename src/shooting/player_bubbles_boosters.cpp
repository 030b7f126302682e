// Stand-ins for the primary bubble: a booster bought from the in-level buttons, or the energy bubble from the orb.
// While one is loaded the primary stays in its slot with its collider off (and, behind a booster, hidden).

#include "board/bubbles/bubble.h"
#include "board/bubbles/purchasable_booster_bubble.h"
#include "board/pools/bubble_pool.h"
#include "board/pools/object_pool.h"
#include "platform/core/log.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_manager.h"
#include "rules/game_logic.h"
#include "shooting/player_bubbles.h"

namespace Popvale {

namespace {

constexpr float kOrbFillSeconds = 0.1f;
constexpr float kEnergyFillStep = 0.2f;

Bubble* BubbleOf(engine::GameObject* object) { return object ? object->GetComponent<Bubble>() : nullptr; }

}  // namespace

bool PlayerBubbles::CreatePurchasableBoosterBubble(PurchasableBoosterBubbleType bubbleType) {
  if (RecoverBoosterBubble(bubbleType)) return false;
  // Super aim changes the aim, not the bubble; it never reaches the launcher's slots.
  if (bubbleType == PurchasableBoosterBubbleType::SuperAim) return false;
  if (!CanLoadBooster()) return false;
  engine::GameObject* primary = primaryBubble.Get();
  BubblePool* bubblePool = Context().pools.bubblePool;
  ObjectPool* pool = bubblePool ? bubblePool->GetPurchasableBoosterBubblePool(bubbleType) : nullptr;
  engine::GameObject* booster = pool ? pool->GetObject() : nullptr;
  Bubble* boosterBubble = BubbleOf(booster);
  if (!boosterBubble) {
    engine::Log::Error("PlayerBubbles: no booster bubble of type " + std::string(ToString(bubbleType)));
    if (booster) pool->ReturnObject(booster);
    return false;
  }
  IsSpecialBubbleActive = true;
  if (Bubble* primaryComponent = BubbleOf(primary)) primaryComponent->SetColliderEnabled(false);
  boosterBubble->GameLogic = Context().gameLogic;
  PlaceInSlot(booster, primary->GetTransform().Position(), kSlotScale);
  CurrentBubble = booster;
  primary->SetActive(false);
  return true;
}

bool PlayerBubbles::CanLoadBooster() const {
  // A booster stands in for the bubble waiting in the primary slot, and for nothing else: not during a swap or a
  // refill, not while the slot is empty or its bubble is still on its way, not on top of another stand-in.
  const engine::GameObject* primary = primaryBubble.Get();
  return primary && CurrentBubble == primaryBubble && !IsSpecialBubbleActive && !isSwappingBubbles &&
         !isSpawningNextBubbles() && !isPlayingEndGameSequence;
}

std::optional<PurchasableBoosterBubbleType> PlayerBubbles::LoadedBoosterType() const {
  const engine::GameObject* current = CurrentBubble.Get();
  const auto* booster = current ? current->GetComponent<PurchasableBoosterBubble>() : nullptr;
  if (!booster) return std::nullopt;
  return booster->Type;
}

bool PlayerBubbles::RecoverBoosterBubble(PurchasableBoosterBubbleType bubbleType) {
  engine::GameObject* current = CurrentBubble.Get();
  const auto* booster = current ? current->GetComponent<PurchasableBoosterBubble>() : nullptr;
  if (!booster || booster->Type != bubbleType) return false;
  // The launcher's shape (two or three bubbles) is the scene's and stays as it is.
  ReturnToPool(current);
  OnSpecialBubbleShot();
  if (engine::GameObject* restored = CurrentBubble.Get()) restored->SetActive(true);
  return true;
}

void PlayerBubbles::OnSpecialBubbleShot() {
  IsSpecialBubbleActive = false;
  CurrentBubble = primaryBubble;
  if (Bubble* primary = BubbleOf(primaryBubble.Get())) primary->SetColliderEnabled(true);
}

void PlayerBubbles::CreateEnergyBubble() {
  if (energyOrbFillLevel < 1.0f || IsSpecialBubbleActive || isPlayingEndGameSequence) return;
  // Like a booster, the energy bubble only stands in for a primary that is ready.
  engine::GameObject* primary = primaryBubble.Get();
  if (!primary || CurrentBubble != primaryBubble || isSwappingBubbles) return;
  BubblePool* bubblePool = Context().pools.bubblePool;
  ObjectPool* pool = bubblePool ? bubblePool->EnergyBubblePool : nullptr;
  engine::GameObject* energy = pool ? pool->GetObject() : nullptr;
  Bubble* energyBubble = BubbleOf(energy);
  if (!energyBubble) {
    engine::Log::Error("PlayerBubbles: no energy bubble to load");
    if (energy) pool->ReturnObject(energy);
    return;
  }

  StopEnergyOrbParticles();
  IsSpecialBubbleActive = true;
  energyOrbFillLevel = 0.0f;
  TweenOrbFill();
  if (Bubble* primaryComponent = BubbleOf(primary)) primaryComponent->SetColliderEnabled(false);
  energyBubble->GameLogic = Context().gameLogic;
  const engine::GameObject* orb = Context().energyOrb;
  const engine::Vec3 start = orb ? orb->GetTransform().Position() : SlotP();
  PlaceInSlot(energy, start, kSlotScale);
  Tweens().Path(energy, {start, start + engine::Vec3{-1.5f, 0.5f, 0.0f}, SlotP()}, kMoveSeconds);
  CurrentBubble = energy;
}

void PlayerBubbles::FillEnergyOrb() {
  energyOrbFillLevel += kEnergyFillStep;
  TweenOrbFill();
  engine::ParticleSystem* orbParticles = Context().energyOrbParticles;
  if (energyOrbFillLevel >= 1.0f && orbParticles && !orbParticles->IsPlaying()) orbParticles->Play();
}

void PlayerBubbles::TweenOrbFill() {
  // One fill tween at a time, heading for the latest level.
  orbFillTween_.Kill();
  orbFillTween_ = Tweens().To(
      engine::Ref<engine::Object>(this), [this] { return energyOrbFillAmount; },
      [this](float amount) { energyOrbFillAmount = amount; }, energyOrbFillLevel, kOrbFillSeconds);
}

void PlayerBubbles::StopEnergyOrbParticles() {
  engine::ParticleSystem* orbParticles = Context().energyOrbParticles;
  if (orbParticles && orbParticles->IsPlaying()) orbParticles->Stop();
}

}  // namespace Popvale
