// Launching the current bubble, the refill that follows (the secondary moves up, the next bubbles arrive), and a
// lost shot coming back.

#include <string>

#include "board/bubbles/bubble.h"
#include "board/bubbles/purchasable_booster_bubble.h"
#include "board/bubbles/special_bubble.h"
#include "board/config/gameplay_constants.h"
#include "game/sound_player.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/final_step.h"
#include "platform/tween/tween_manager.h"
#include "rules/game_logic.h"
#include "services/analytics/analy_const.h"
#include "services/analytics/analy_helper.h"
#include "shooting/player_bubbles.h"

namespace Popvale {

std::string_view PropUseEventName(PurchasableBoosterBubbleType type) {
  switch (type) {
    case PurchasableBoosterBubbleType::RainbowBubble: return AnalyConst::PropuseWindmill;
    case PurchasableBoosterBubbleType::HorizontalBomb: return AnalyConst::PropuseHorizontalBomb;
    case PurchasableBoosterBubbleType::CircleBomb: return AnalyConst::PropuseBigBomb;
    case PurchasableBoosterBubbleType::Missile: return AnalyConst::PropuseMissile;
    case PurchasableBoosterBubbleType::SuperAim: break;
  }
  return "";
}

void PlayerBubbles::SendPropUseMessage(std::string_view eventName) {
  if (engine::GameObject* object = GetGameObject()) AnalyHelper::Instance(object->GetWorld())->SendMessage(eventName);
}

void PlayerBubbles::ShootBubble(engine::Vec2 shootDir, engine::Vec2 hitPoint) {
  engine::GameObject* launched = CurrentBubble.Get();
  // One bubble at a time: nothing during a swap, and nothing while the previous shot has not landed yet.
  if (!launched || isSwappingBubbles || IsShotInFlight()) return;
  Bubble* bubble = launched->GetComponent<Bubble>();
  if (!bubble) {
    engine::Log::Error("PlayerBubbles: launcher object \"" + launched->Name() + "\" has no Bubble, not shot");
    return;
  }

  LastShotDir = {shootDir.x, shootDir.y, 0.0f};
  // A move still running (the energy bubble's way in) would pull the bubble off its flight line.
  Tweens().Kill(launched);
  const engine::Vec3 at = launched->GetTransform().Position();
  launched->GetTransform().SetPosition({at.x, hitPoint.y, at.z});
  if (Popvale::GameLogic* rules = Context().gameLogic; !bubble->GameLogic && rules) bubble->GameLogic = rules;
  bubble->Shoot(shootDir);

  const auto* booster = BubbleAs<PurchasableBoosterBubble>(bubble);
  if (booster) {
    const std::string_view eventName = PropUseEventName(booster->Type);
    if (!eventName.empty()) SendPropUseMessage(eventName);
  }
  LastShotBubble = bubble;
  CurrentBubble.Reset();

  if (booster && (booster->Type == PurchasableBoosterBubbleType::RainbowBubble ||
                  booster->Type == PurchasableBoosterBubbleType::Missile)) {
    bubble->PlaySoundFx();
  }
  if (engine::GameObject* primary = primaryBubble.Get(); primary && !primary->ActiveSelf()) primary->SetActive(true);
  // A stand-in costs no shot; the primary comes back through OnSpecialBubbleShot.
  if (IsSpecialBubbleActive) return;

  // The launched bubble belongs to the flight now, not to a slot.
  if (primaryBubble == launched) primaryBubble.Reset();
  if (secondaryBubble == launched) secondaryBubble.Reset();
  if (thirdBubble == launched) thirdBubble.Reset();

  NumBubblesLeft -= 1;
  if (isFristNumBubblesLeft && NumBubblesLeft <= 5) {
    SoundPlayer::PlaySoundFx("5Move");
    isFristNumBubblesLeft = false;
  }
  SetAmountNumber(NumBubblesLeft, false);
  if (NumBubblesLeft > 0) StartRoutine(SpawnNextBubbles(GameplayConstants::NewBubbleSpawningDelay, kMoveSeconds));
}

engine::Routine PlayerBubbles::SpawnNextBubbles(float delay, float duration) {
  if (isSpawningNextBubbles()) co_await engine::NextFrame{};
  BeginRefill();
  if (delay > 0.0f) co_await engine::WaitForSeconds{delay};

  engine::GameObject* next = secondaryBubble.Get();
  // Nothing waits in the secondary slot (the queue ran short): a fresh bubble comes up from there.
  if (!next) next = CreateSlotBubble(SlotS(), kWaitingScale);
  if (!next) {
    EndRefill();
    co_return;
  }
  secondaryBubble = next;

  engine::TweenManager& tweens = Tweens();
  const engine::Ref<engine::GameObject> moving = next;
  tweens.Scale(next, kSlotScale, duration);
  // Final steps: a refill must end even when its tweens are killed, or the launcher stays locked (a refill of an
  // attempt that has ended was ended with it).
  engine::Sequence rise = tweens.NewSequence()
                              .SetTarget(engine::Ref<engine::Object>(this))
                              .Append(tweens.Path(next, waypointsSecondary, duration));
  const auto arrived = [this, moving, duration] {
    primaryBubble = moving;
    CurrentBubble = primaryBubble;
    PlaceInSlot(primaryBubble.Get(), SlotP(), kSlotScale);
    const int n = NumBubblesLeft;
    if (n <= 1) {
      secondaryBubble.Reset();
      if (engine::GameObject* third = thirdBubble.Get()) {
        Tweens().Path(third, waypointsThrid, duration);
        secondaryBubble = thirdBubble;
      }
      thirdBubble.Reset();
      EndRefill();
    } else if (n == 2 || !IsSuperLauncher) {
      secondaryBubble.Reset();
      ArriveNewSecondary(kMoveSeconds);
    } else {
      if (!thirdBubble) thirdBubble = CreateSlotBubble(SlotT(), kWaitingScale);
      secondaryBubble = thirdBubble;
      thirdBubble.Reset();
      if (engine::GameObject* third = secondaryBubble.Get()) Tweens().Path(third, waypointsThrid, duration);
      ArriveNewThird(kMoveSeconds);
    }
  };
  engine::AppendFinalStep(rise, ForThisAttempt(arrived));
}

void PlayerBubbles::ArriveNewSecondary(float duration) {
  engine::TweenManager& tweens = Tweens();
  engine::GameObject* arriving = thirdBubble.Get();
  engine::Tween move;
  if (arriving) {
    thirdBubble.Reset();
    move = tweens.Path(arriving, waypointsThrid, duration);
    tweens.Scale(arriving, kWaitingScale, duration);
  } else {
    arriving = CreateSlotBubble(SlotS(), kArrivalScale);
    if (!arriving) {
      EndRefill();
      return;
    }
    tweens.Scale(arriving, kWaitingScale, duration);
    move = tweens.Path(arriving, waypointsCandidateSecondary, duration);
  }
  secondaryBubble = arriving;
  engine::Sequence arrival = tweens.NewSequence().SetTarget(engine::Ref<engine::Object>(this)).Append(move);
  engine::AppendFinalStep(arrival, ForThisAttempt([this] { EndRefill(); }));
}

void PlayerBubbles::ArriveNewThird(float duration) {
  engine::TweenManager& tweens = Tweens();
  engine::GameObject* arriving = CreateSlotBubble(SlotT(), kArrivalScale);
  if (!arriving) {
    EndRefill();
    return;
  }
  thirdBubble = arriving;
  tweens.Scale(arriving, kWaitingScale, duration);
  engine::Sequence arrival = tweens.NewSequence()
                                 .SetTarget(engine::Ref<engine::Object>(this))
                                 .Append(tweens.Path(arriving, waypointsCandidateThrid, duration));
  engine::AppendFinalStep(arrival, ForThisAttempt([this] { EndRefill(); }));
}

void PlayerBubbles::ReturnLostShot(Bubble* shot) {
  if (!shot) return;
  engine::GameObject* go = shot->GetGameObject();
  // A stand-in (booster or energy bubble) that found no cell cost no shot: only the primary comes back.
  const bool standIn = BubbleAs<PurchasableBoosterBubble>(shot) || BubbleAs<SpecialBubble>(shot);
  shot->shooting = false;
  Tweens().Kill(go);
  if (go == CurrentBubble.Get()) CurrentBubble.Reset();
  if (primaryBubble == go) primaryBubble.Reset();
  if (secondaryBubble == go) secondaryBubble.Reset();
  if (thirdBubble == go) thirdBubble.Reset();
  ReturnToPool(go);
  if (LastShotBubble == shot) LastShotBubble.Reset();

  if (standIn) {
    if (IsSpecialBubbleActive && !CurrentBubble) OnSpecialBubbleShot();
  } else {
    NumBubblesLeft += 1;
    SetAmountNumber(NumBubblesLeft, false);
    // A refill (or the initial spawn) still running fills the slots itself, from the count it finds.
    if (!isSpawningNextBubbles() && !initialSpawn_.IsRunning()) FillEmptySlots();
  }
  AskUnlock();
}

void PlayerBubbles::FillEmptySlots() {
  if (NumBubblesLeft <= 0) return;
  if (!primaryBubble) {
    // The refill that follows a shot, at once: the secondary (or a new bubble) moves up.
    StartRoutine(SpawnNextBubbles(0.0f, kMoveSeconds));
  } else if (!secondaryBubble && NumBubblesLeft >= 2) {
    BeginRefill();
    ArriveNewSecondary(kMoveSeconds);
  }
}

}  // namespace Popvale
