// Set-up and spawning of the launcher: the slot points and paths, the initial spawn, making the next bubble,
// continue and restart, visibility.

#include "shooting/player_bubbles.h"

#include <algorithm>
#include <string>
#include <utility>

#include "board/bubble_factory.h"
#include "board/bubbles/bubble.h"
#include "board/config/game_configuration.h"
#include "board/level_info.h"
#include "board/pools/bubble_pool.h"
#include "board/pools/fx_pool.h"
#include "board/pools/object_pool.h"
#include "board/pools/pooled_object.h"
#include "game/pending_work.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_manager.h"
#include "rules/game_logic.h"
#include "shooting/shooter.h"

namespace Popvale {

namespace {

engine::Vec3 PivotPoint(const engine::Transform* pivot) {
  if (!pivot) return {0.0f, 0.0f, 0.0f};
  const engine::Vec3 world = pivot->Position();
  return {world.x, world.y, 0.0f};
}

}  // namespace

const ShootingContext& PlayerBubbles::Context() const {
  static const ShootingContext empty;
  return context ? *context : empty;
}

engine::Vec3 PlayerBubbles::SlotP() const { return PivotPoint(Context().primaryPivot); }
engine::Vec3 PlayerBubbles::SlotS() const { return PivotPoint(Context().secondaryPivot); }
engine::Vec3 PlayerBubbles::SlotT() const { return PivotPoint(Context().thirdPivot); }

void PlayerBubbles::AskUnlock() const {
  if (GameScreenPort* screen = Context().screen) screen->UnlockInput();
}

void PlayerBubbles::BeginRefill() {
  ++runningRefills_;
  if (PendingWork* work = Context().work) refillWork_.push_back(work->Take(this, "PlayerBubbles: a refill"));
}

void PlayerBubbles::EndRefill() {
  if (runningRefills_ > 0) --runningRefills_;
  // The screen is asked while the token is still held, so a granted unlock refreshes the colours once.
  AskUnlock();
  if (!refillWork_.empty()) {
    const uint64_t token = refillWork_.front();
    refillWork_.erase(refillWork_.begin());
    if (PendingWork* work = Context().work) work->Give(token);
  }
}

void PlayerBubbles::BeginSwap() {
  // Set at once, not when the swap's sequence first runs: a shot in the frame of the tap must already be refused.
  isSwappingBubbles = true;
  if (PendingWork* work = Context().work; work && swapWork_ == PendingWork::kNoToken) {
    swapWork_ = work->Take(this, "PlayerBubbles: a swap");
  }
}

void PlayerBubbles::EndSwap(bool askUnlock) {
  isSwappingBubbles = false;
  if (askUnlock) AskUnlock();
  const uint64_t token = std::exchange(swapWork_, PendingWork::kNoToken);
  if (PendingWork* work = Context().work) work->Give(token);
}

void PlayerBubbles::ForgetRunningWork() {
  isSwappingBubbles = false;
  runningRefills_ = 0;
  refillWork_.clear();
  swapWork_ = PendingWork::kNoToken;
  if (PendingWork* work = Context().work) work->GiveAll(this);
}

engine::TweenManager& PlayerBubbles::Tweens() const { return GetEngine().Tweens(); }

bool PlayerBubbles::IsShotInFlight() const {
  const Bubble* shot = LastShotBubble.Get();
  return shot && shot->GetGameObject()->ActiveInHierarchy() && shot->shooting;
}

engine::TweenCallback PlayerBubbles::ForThisAttempt(engine::TweenCallback step) {
  return [this, made = attempt_, step = std::move(step)] {
    if (made == attempt_) step();
  };
}

void PlayerBubbles::EndAttempt() {
  // Counted first: the kills below run the final steps, which then see a later attempt and do nothing.
  ++attempt_;
  StopEndOfGameSequence();
  StopAllRoutines();
  Tweens().Kill(this);
  // The slot bubbles' own moves and scales stop too, or they would carry on once the bubbles are pooled.
  for (const engine::Ref<engine::GameObject>* slot : {&primaryBubble, &secondaryBubble, &thirdBubble, &CurrentBubble}) {
    if (engine::GameObject* bubble = slot->Get()) Tweens().Kill(bubble);
  }
  ForgetRunningWork();
}

void PlayerBubbles::Initialize(LevelJsonInfo* levelInfo) {
  // The level's reset has already put the previous attempt's bubbles back into their pools (and the board may be
  // using them again), so the slots are only forgotten here, never returned, and forgotten before the attempt
  // ends, whose kills must not reach a bubble the new board holds.
  CurrentBubble.Reset();
  primaryBubble.Reset();
  secondaryBubble.Reset();
  thirdBubble.Reset();
  LastShotBubble.Reset();
  EndAttempt();
  IsSpecialBubbleActive = false;
  energyOrbFillLevel = 0.0f;
  energyOrbFillAmount = 0.0f;
  StopEnergyOrbParticles();
  currentLevelInfo = levelInfo;
  NumBubblesLeft = levelInfo ? levelInfo->NumBubbles : 0;
  SetAmountNumber(NumBubblesLeft, false);
  StartInitialSpawn();
}

void PlayerBubbles::StartInitialSpawn() {
  StopRoutine(initialSpawn_);
  initialSpawn_ = StartRoutine(InitialSpawn());
}

void PlayerBubbles::ComputeSlotPaths() {
  const engine::Vec3 p = SlotP();
  const engine::Vec3 s = SlotS();
  const engine::Vec3 t = SlotT();
  waypointsPrimary = {p, p + engine::Vec3{0.0f, -0.6f, 0.0f}, s};
  waypointsSuperPrimary = {p, p + engine::Vec3{-0.5f, 0.0f, 0.0f}, t};
  waypointsSecondary = {s, s + engine::Vec3{0.0f, 0.5f, 0.0f}, p};
  waypointsCandidateSecondary = {s};
  waypointsThrid = {t, t + engine::Vec3{0.5f, -0.5f, 0.0f}, s};
  waypointsCandidateThrid = {t};
}

engine::Routine PlayerBubbles::InitialSpawn() {
  // The pivots are laid out by the end of the frame in which the level was set up.
  co_await engine::EndOfFrame{};
  ComputeSlotPaths();
  if (Popvale::Shooter* shooter = Context().shooter) shooter->GetTransform().SetPosition(SlotP());
  primaryBubble = CreateSlotBubble(SlotP(), kSlotScale);
  secondaryBubble = CreateSlotBubble(SlotS(), kWaitingScale);
  CurrentBubble = primaryBubble;
}

engine::GameObject* PlayerBubbles::CreateNextBubble() {
  BubbleFactory* factory = Context().factory;
  if (!factory) {
    engine::Log::Error("PlayerBubbles: the level has no BubbleFactory, no launcher bubble");
    return nullptr;
  }
  engine::GameObject* made = nullptr;
  if (currentLevelInfo && !currentLevelInfo->CandidateList.empty()) {
    const TileInfoPtr& first = currentLevelInfo->CandidateList.front();
    const auto* colorTile = dynamic_cast<const BubbleTileInfo*>(first.get());
    const std::vector<ColorBubbleType>& onBoard = factory->ShootingColorTypes;
    const bool colorGone = colorTile && std::find(onBoard.begin(), onBoard.end(), colorTile->Type) == onBoard.end();
    // A candidate whose colour has left the board waits (it stays first) and a colour still there is dealt.
    if (!colorGone) {
      const TileInfoPtr entry = first;
      currentLevelInfo->CandidateList.erase(currentLevelInfo->CandidateList.begin());
      made = factory->CreateBubble(entry);
    }
  }
  // An empty candidate list, a candidate that has to wait, or one that made no bubble.
  if (!made) made = factory->CreateRandomColorBubble(isPlayingEndGameSequence);
  if (!made) return nullptr;
  if (Bubble* bubble = made->GetComponent<Bubble>()) {
    if (Popvale::GameLogic* rules = Context().gameLogic) bubble->GameLogic = rules;
    bubble->ClearTarget();
  }
  return made;
}

engine::GameObject* PlayerBubbles::CreateSlotBubble(engine::Vec3 position, float scale) {
  engine::GameObject* made = CreateNextBubble();
  PlaceInSlot(made, position, scale);
  return made;
}

void PlayerBubbles::PlaceInSlot(engine::GameObject* bubble, engine::Vec3 position, float scale) {
  if (!bubble) return;
  engine::Transform& transform = bubble->GetTransform();
  transform.SetPosition(position);
  transform.SetEulerAngles({0.0f, 0.0f, 0.0f});
  transform.SetLocalScale({scale, scale, scale});
  // A bubble in a slot flies only where the next aim sends it.
  if (Bubble* component = bubble->GetComponent<Bubble>()) component->ClearTarget();
}

void PlayerBubbles::ReturnToPool(engine::GameObject* bubble) {
  if (!bubble) return;
  const PooledObject* marker = bubble->GetComponent<PooledObject>();
  ObjectPool* pool = marker ? marker->Pool.Get() : nullptr;
  if (pool) {
    pool->ReturnObject(bubble);
    return;
  }
  engine::Log::Error("PlayerBubbles: launcher bubble \"" + bubble->Name() + "\" has no pool; it is hidden instead");
  bubble->SetActive(false);
}

void PlayerBubbles::OnGameContinued(int ExtraBubbles) {
  engine::ParticleSystem* orbParticles = Context().energyOrbParticles;
  if (energyOrbFillLevel >= 1.0f && orbParticles && !orbParticles->IsPlaying()) orbParticles->Play();
  NumBubblesLeft = ExtraBubbles;
  SetAmountNumber(NumBubblesLeft, false);
  StopEndOfGameSequence();
  StopAllRoutines();
  ForgetRunningWork();
  // Whatever still waits in a slot makes way for the fresh pair (the last launched bubble is in no slot).
  for (engine::Ref<engine::GameObject>* slot : {&primaryBubble, &secondaryBubble, &thirdBubble}) {
    if (engine::GameObject* bubble = slot->Get(); bubble && bubble->ActiveSelf()) {
      Tweens().Kill(bubble);
      ReturnToPool(bubble);
    }
    slot->Reset();
  }
  CurrentBubble.Reset();
  StartInitialSpawn();
}

void PlayerBubbles::OnWatchVideoAddThreeBubbles() {
  const GameConfiguration* config = Context().config;
  if (Popvale::GameLogic* rules = Context().gameLogic)
    rules->ContinueGame(config ? config->ADNumExtraBubbles() : GameConfiguration{}.ADNumExtraBubbles());
}

void PlayerBubbles::SpendCoinsAddFiveBubbles() {
  const GameConfiguration* config = Context().config;
  if (Popvale::GameLogic* rules = Context().gameLogic)
    rules->ContinueGame(config ? config->CoinNumExtraBubbles() : GameConfiguration{}.CoinNumExtraBubbles());
}

void PlayerBubbles::OnGameEnded() { StopEnergyOrbParticles(); }

void PlayerBubbles::ShowFireworks() {
  if (Popvale::Shooter* shooter = Context().shooter) shooter->ShowFireworks();
}

void PlayerBubbles::InitLaunchBubbleSize() {
  for (const engine::Ref<engine::GameObject>* slot : {&primaryBubble, &secondaryBubble, &thirdBubble}) {
    if (engine::GameObject* bubble = slot->Get()) bubble->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
  }
}

void PlayerBubbles::HideBubbles() {
  for (const engine::Ref<engine::GameObject>* slot : {&primaryBubble, &secondaryBubble, &thirdBubble}) {
    if (engine::GameObject* bubble = slot->Get()) bubble->SetActive(false);
  }
}

void PlayerBubbles::ShowBubbles() {
  for (const engine::Ref<engine::GameObject>* slot : {&primaryBubble, &secondaryBubble, &thirdBubble}) {
    if (engine::GameObject* bubble = slot->Get()) bubble->SetActive(true);
  }
}

void PlayerBubbles::OnDisable() {
  StopEndOfGameSequence();
  ForgetRunningWork();
}

}  // namespace Popvale
