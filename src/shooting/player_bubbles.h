#pragma once
// The bubbles waiting in the launcher: the primary (fired by the next shot), the secondary (next in line) and,
// on the three-bubble launcher, a third. They come from the level's candidate list or from the colours still on
// the board, move between slots along short curved paths (Catmull-Rom, 10 samples per segment), swap on a tap,
// and are replaced when their colour has left the board.
//
// Slots: P, S, T are the world positions of the three pivots (z 0); the primary has scale 1, the others 0.7.
//
// Guards that keep launcher operations apart:
//  - ShootBubble is refused while a swap runs and while the previous shot is still flying (it lands first);
//    the launched bubble stops being the primary at once, so no later step can move or fire it again.
//  - SwapBubbles is refused unless the current bubble is the primary (a booster, an arriving bubble or an empty
//    slot block it), and while a swap or a refill runs, with no secondary, during the end sequence, and when
//    one shot or none is left. The three-bubble launcher rotates all three slots only while more than two shots
//    are left; with two it exchanges the pair, so the slots never show more bubbles than shots.
//  - Refills are counted: isSpawningNextBubbles() stays true until the last running refill has ended, so the
//    colour refresh never runs (and never replaces a bubble) while one is still moving. Each refill and each swap
//    holds a token of the level's pending work from its start to its end, so a resolution does not end under it.
//  - Every bubble is taken without a flight target and loses any target when it is put into a slot.
//  - A booster or the energy bubble stands in only for a primary that is in place; a booster also waits while a
//    swap or a refill runs. Super aim never reaches the launcher, and a second booster is refused while one is
//    loaded (the same one again takes it back).
//
// Timeline of a shot (refill delay 0.4 s, moves 0.2 s): the launch empties the primary slot; 0.4 s later the
// secondary moves up along its path and becomes the primary and CurrentBubble when it arrives (t + 0.6 s); the
// next secondary (or third) then arrives over 0.2 s, which ends the refill and unlocks the game screen's input.
//
// Lifecycle: EndAttempt() ends the running attempt before the level's reset pools the launcher's bubbles: the
// initial spawn, refills, swaps and the end sequence stop, and their final steps, run by the kill, do nothing
// (each step belongs to the attempt it was made in), so nothing of the old attempt deals a bubble, moves one or
// asks for an unlock afterwards. Initialize(levelInfo) ends the attempt too, forgets the slots (the level's reset
// has pooled their bubbles already) and starts the initial spawn (end of the current frame): the launcher object
// moves to P, a primary is made at P and a secondary at S, whatever the count. OnGameContinued returns what is
// left in the slots and spawns again.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "board/bubble_types.h"
#include "game/pending_work.h"
#include "platform/core/math.h"
#include "platform/routine/routine.h"
#include "platform/routine/routine_handle.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/tween/tween_handle.h"
#include "rules/rules_ports.h"
#include "shooting/shooting_context.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
class TweenManager;
}  // namespace engine

namespace Popvale {

class Bubble;
struct LevelJsonInfo;

// The analytics event of a booster bubble's launch ("" for a type that is not launched as a bubble).
std::string_view PropUseEventName(PurchasableBoosterBubbleType type);

class PlayerBubbles : public engine::SceneComponentOf<PlayerBubbles>, public LauncherPort {
 public:
  static constexpr const char* kComponentName = "PlayerBubbles";
  static constexpr float kSlotScale = 1.0f;
  static constexpr float kWaitingScale = 0.7f;
  static constexpr float kArrivalScale = 0.1f;
  static constexpr float kMoveSeconds = 0.2f;

  // The level's parts (slot pivots, side controls, factory, pools, rules, screen), set by the level scene.
  std::shared_ptr<const ShootingContext> context;
  bool IsSuperLauncher = false;
  LevelJsonInfo* currentLevelInfo = nullptr;

  engine::Ref<engine::GameObject> primaryBubble;
  engine::Ref<engine::GameObject> secondaryBubble;
  engine::Ref<engine::GameObject> thirdBubble;
  std::vector<engine::Ref<engine::GameObject>> remainBubblesList;
  // The bubble the next shot launches; empty from a launch until the next bubble is in place.
  engine::Ref<engine::GameObject> CurrentBubble;
  bool isSwappingBubbles = false;
  int32_t NumBubblesLeft = 0;
  bool IsSpecialBubbleActive = false;
  float energyOrbFillLevel = 0.0f;
  // The orb image's fill amount (what the HUD shows).
  float energyOrbFillAmount = 0.0f;
  engine::Ref<Bubble> LastShotBubble;
  engine::Vec3 LastShotDir = {0.0f, 0.0f, 0.0f};
  bool isPlayingEndGameSequence = false;
  std::vector<engine::Vec3> waypointsPrimary;
  std::vector<engine::Vec3> waypointsSuperPrimary;
  std::vector<engine::Vec3> waypointsSecondary;
  std::vector<engine::Vec3> waypointsCandidateSecondary;
  std::vector<engine::Vec3> waypointsThrid;
  std::vector<engine::Vec3> waypointsCandidateThrid;
  bool isFristNumBubblesLeft = true;

  // A refill is running (counted: true until the last one has ended).
  bool isSpawningNextBubbles() const { return runningRefills_ > 0; }
  // A bubble waits in the primary slot, or shots are left for the refill to bring one.
  bool HasBubblesLeftToShoot() const override { return bool(primaryBubble) || NumBubblesLeft > 0; }
  // The last launched bubble is still flying.
  bool IsShotInFlight() const override;
  int ShotsLeft() const override { return NumBubblesLeft; }

  void Initialize(LevelJsonInfo* levelInfo);
  // Stops everything the launcher runs for the current attempt (see Lifecycle); the slots keep their bubbles.
  void EndAttempt();
  void OnGameContinued(int ExtraBubbles) override;
  void OnGameEnded() override;
  void InitLaunchBubbleSize() override;
  // Shooter.ShowFireworks.
  void ShowFireworks() override;

  void ProcessInput(engine::GameObject* go);
  void SwapBubbles();
  void ShootBubble(engine::Vec2 shootDir, engine::Vec2 hitPoint);
  void UpdateCreatedBubbles();

  // Loads a booster bubble in place of the primary; true when it did. The same booster loaded already is taken
  // back instead (false: nothing was loaded); super aim never loads here.
  bool CreatePurchasableBoosterBubble(PurchasableBoosterBubbleType bubbleType);
  // A booster may stand in now: the primary is in place and current, and nothing swaps, refills, stands in or
  // plays the end sequence.
  bool CanLoadBooster() const;
  // The type of the booster bubble that is the current bubble, if one is.
  std::optional<PurchasableBoosterBubbleType> LoadedBoosterType() const;
  bool RecoverBoosterBubble(PurchasableBoosterBubbleType bubbleType);
  void OnSpecialBubbleShot() override;
  void CreateEnergyBubble();
  void FillEnergyOrb();
  void StopEnergyOrbParticles();

  void HideBubbles();
  void ShowBubbles();

  // The continue offers: GameLogic.ContinueGame with the configuration's aDNumExtraBubbles (after an advert) or
  // coinNumExtraBubbles (for coins).
  void OnWatchVideoAddThreeBubbles();
  void SpendCoinsAddFiveBubbles();

  // A launched bubble that could land nowhere comes back: it goes to its pool and the shot it cost is given back
  // (NumBubblesLeft + 1). When no refill or spawn is running, an empty primary slot is refilled at once and a
  // missing secondary is dealt when two or more shots are left, so a shot left is always a bubble to shoot. A
  // booster or energy bubble cost no shot: it goes to its pool and the primary takes its place again.
  void ReturnLostShot(Bubble* shot) override;
  engine::Vec3 LastShotDirection() const override { return LastShotDir; }
  bool IsPlayingEndGameSequence() const { return isPlayingEndGameSequence; }
  // The routine runs, or a bubble it sent out is still on its way to its removal.
  bool ScoresEndOfLevelBubbles() const override;

  // --- the end-of-level sequence (player_bubbles_end_sequence.cpp) ---
  // A won level's shots left fly out as bonus points. The routine sets isPlayingEndGameSequence, waits 1.0 s,
  // asks the character for "win" (then "idle"), fills remainBubblesList (CreateRemainBubbles(NumBubblesLeft))
  // and starts one tween sequence per bubble every 0.1 s, counting the remaining-bubbles display down by one
  // each time. A bubble made for the sequence (scale zero) first grows to 0.7 over 0.1 s; from the third on, on
  // the three-bubble launcher, it runs waypointsThrid over 0.1 s; from the second on it runs waypointsSecondary
  // over 0.1 s while growing to 1; then it moves to a random point (x in [-2.5, 2.5] drawn first, y in [1.5, 2.8]
  // second, from the engine's seeded random source) over 0.5 s, and GameLogic.DestroyBubble(it, true) removes
  // it. One frame after the last bubble was started the banner closes and the flag clears; the last bubble's
  // removal opens the win popup and asks the character for "idle". From the routine's start until the last
  // flight has removed its bubble the rules score every removed bubble with defaultEndGameBubbleScore, so each
  // bubble sent out scores it, also those that land after the flag cleared.
  // The routine and each bubble's sequence hold a pending-work token until they end or are stopped.
  void PlayEndOfGameSequence() override;
  // The bubbles to send out, in order: the primary, the secondary and the third, each when it exists (each one
  // counts against nums), then new launcher bubbles at scale zero at T (three-bubble launcher) or S until nums
  // is used up.
  void CreateRemainBubbles(int nums);
  // Stops the routine and the bubbles' sequences without removing or opening anything; the flag clears, the
  // list empties and their tokens go back (a restart, a continue).
  void StopEndOfGameSequence();

  // The remaining-bubbles display (BubbleAmountNumber.SetNumber): the number shown and whether it is shown as
  // the end-of-level countdown.
  void SetAmountNumber(int num, bool endSequence);
  int amountNumberShown = 0;
  bool amountNumberEndSequence = false;

  // A launched booster's use, sent as a named analytics event ("propuse_Windmill", ...).
  void SendPropUseMessage(std::string_view eventName);

  // Routines stop with the object, so nothing they counted is still running (their tokens go back too).
  void OnDisable() override;

 private:
  engine::Vec3 SlotP() const;
  engine::Vec3 SlotS() const;
  engine::Vec3 SlotT() const;
  void ComputeSlotPaths();
  void StartInitialSpawn();
  engine::Routine InitialSpawn();
  engine::Routine SpawnNextBubbles(float delay, float duration);
  // The next launcher bubble from the candidate list or a colour on the board, with the level's rules set and no
  // target; nullptr (logged by the factory) when none can be made.
  engine::GameObject* CreateNextBubble();
  // CreateNextBubble, placed at `position` with `scale`.
  engine::GameObject* CreateSlotBubble(engine::Vec3 position, float scale);
  // Puts a bubble into a slot: position, uniform scale, no rotation, no flight target.
  void PlaceInSlot(engine::GameObject* bubble, engine::Vec3 position, float scale);
  // The secondary (from the third, or a new one) and the third arriving after a refill; each ends the refill.
  void ArriveNewSecondary(float duration);
  void ArriveNewThird(float duration);
  const ShootingContext& Context() const;
  void BeginRefill();
  void EndRefill();
  // A swap starts (isSwappingBubbles set, a token taken) and ends (cleared, the screen asked to unlock when
  // askUnlock, the token given back).
  void BeginSwap();
  void EndSwap(bool askUnlock);
  // No refill or swap is running any more (a restart, a continue, the object disabled): flags, counts, tokens.
  void ForgetRunningWork();
  // `step` as a final step of the current attempt: run after EndAttempt (by the kill of its sequence), it does
  // nothing.
  engine::TweenCallback ForThisAttempt(engine::TweenCallback step);
  // The screen's UnlockInput, when there is a screen.
  void AskUnlock() const;
  void SwapPair();
  void SwapThree();
  // Refills an empty primary slot at once, or deals a missing secondary when two or more shots are left.
  void FillEmptySlots();
  // Sends a launcher bubble back to the pool that made it.
  static void ReturnToPool(engine::GameObject* bubble);
  engine::TweenManager& Tweens() const;
  // The orb image's fill amount moves to energyOrbFillLevel over 0.1 s.
  void TweenOrbFill();

  engine::Routine EndOfGameSequence(WorkToken work);
  // Starts the tween sequence of remainBubblesList[index]; `last` opens the win popup at its end.
  void SendOutRemainBubble(size_t index, bool last);
  // The end of one bubble's flight: removed by the rules; the last one opens the win popup.
  void OnRemainBubbleOut(const engine::Ref<engine::GameObject>& bubble, bool last);
  // Asks the launcher character (if one is connected) for an animation on track 0.
  void PlayCharacter(std::string_view animation, bool loop, std::function<void()> onComplete = {}) const;

  engine::RoutineHandle endSequence_;
  std::vector<engine::Sequence> endSequenceFlights_;
  int runningRefills_ = 0;
  // One token per running refill, oldest first, and the token of a running swap.
  std::vector<uint64_t> refillWork_;
  uint64_t swapWork_ = 0;
  engine::RoutineHandle initialSpawn_;
  engine::Tween orbFillTween_;
  // Counts EndAttempt calls: a final step carries the count of its attempt.
  int attempt_ = 0;
};

}  // namespace Popvale
