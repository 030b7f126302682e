// The end-of-level sequence of a won level: the shots left fly out of the launcher one every 0.1 s and are removed
// as bonus points; the last one opens the win popup.

#include <algorithm>
#include <memory>
#include <utility>

#include "board/bubbles/bubble.h"
#include "board/bubbles/color_bubble.h"
#include "board/config/gameplay_constants.h"
#include "platform/core/random.h"
#include "platform/engine/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_manager.h"
#include "rules/game_logic.h"
#include "rules/character_port.h"
#include "rules/hud_port.h"
#include "shooting/player_bubbles.h"

namespace Popvale {

namespace {

// Length of each step through the launcher. A bubble made for the sequence on the three-bubble
// launcher grows, runs the third slot's path and then the secondary's, so it starts its free
// flight after 0.3 s.
constexpr float kSlotStepSeconds = 0.1f;
constexpr float kMinFlightX = -2.5f;
constexpr float kMaxFlightX = 2.5f;
constexpr float kMinFlightY = 1.5f;
constexpr float kMaxFlightY = 2.8f;

}  // namespace

// Both fields are written even when there is no HUD, so the shown values can still be read here.
void PlayerBubbles::SetAmountNumber(int num, bool endSequence) {
  amountNumberShown = num;
  amountNumberEndSequence = endSequence;
  if (LevelHud* hud = Context().hud) hud->ShowShotsLeft(num, endSequence);
}

// `onComplete` is used only for a one-shot animation; with `loop`, or with no character, it is
// dropped and never runs.
void PlayerBubbles::PlayCharacter(std::string_view animation, bool loop, std::function<void()> onComplete) const {
  CharacterPort* character = Context().horse;
  if (!character) return;
  if (loop) {
    character->PlayLoop(animation);
  } else {
    character->PlayOnce(animation, std::move(onComplete));
  }
}

// Any earlier run is stopped first, so two runs never share the list or the flag. The token is
// made here, before the routine starts, and handed to it.
void PlayerBubbles::PlayEndOfGameSequence() {
  StopEndOfGameSequence();
  endSequence_ = StartRoutine(EndOfGameSequence(WorkToken(Context().work, this, "PlayerBubbles: the end sequence")));
}

void PlayerBubbles::StopEndOfGameSequence() {
  // The routine goes first, so it cannot send out another bubble while the flights are being
  // killed.
  StopRoutine(endSequence_);
  // Killed, a flight gives its token back (OnKill) and removes nothing.
  for (engine::Sequence& flight : std::exchange(endSequenceFlights_, {})) flight.Kill();
  remainBubblesList.clear();
  isPlayingEndGameSequence = false;
}

// A flight is still active inside its own final callback, so the bubble it removes there counts.
bool PlayerBubbles::ScoresEndOfLevelBubbles() const {
  // The flag clears about 0.1 s after the last launch, while that bubble's final move alone takes
  // 0.5 s; the flights cover the rest. Finished flights stay in the list, so each is asked whether
  // it is active.
  return isPlayingEndGameSequence || std::any_of(endSequenceFlights_.begin(), endSequenceFlights_.end(),
                                                 [](const engine::Sequence& flight) { return flight.IsActive(); });
}

engine::Routine PlayerBubbles::EndOfGameSequence(WorkToken work) {
  // Raised before the delay, so boosters and the energy bubble are refused during the wait too.
  isPlayingEndGameSequence = true;
  co_await engine::WaitForSeconds{GameplayConstants::EndOfGameBubbleSequenceStartingDelay};
  PlayCharacter("win", false, [this] { PlayCharacter("idle", true); });
  if (NumBubblesLeft > 0) CreateRemainBubbles(NumBubblesLeft);
  // Nothing in the launcher can be fired or swapped any more.
  CurrentBubble.Reset();
  // The count is not changed by the sequence; a list the factory could not fill sends out what it has.
  const size_t count = std::min(size_t(std::max(NumBubblesLeft, 0)), remainBubblesList.size());
  // With one shot left and two filled slots the list holds two bubbles but `count` is 1, so only
  // the first flies. With three, the display shows 2, 1, 0.
  for (size_t i = 0; i < count; ++i) {
    SendOutRemainBubble(i, i + 1 == count);
    SetAmountNumber(NumBubblesLeft - int(i) - 1, true);
    co_await engine::WaitForSeconds{GameplayConstants::EndOfGameBubbleSequenceSpeed};
  }
  co_await engine::EndOfFrame{};
  if (GameScreenPort* screen = Context().screen) screen->CloseLevelCompletedAnimation();
  isPlayingEndGameSequence = false;
  // No bubble to send out: the win popup still opens.
  if (count == 0) OnRemainBubbleOut({}, true);
  // Each flight holds its own token, so the pending work lasts until the last bubble is out.
  work.Release();
}

void PlayerBubbles::CreateRemainBubbles(int nums) {
  remainBubblesList.clear();
  // Filled slots are listed even beyond `nums`, which may then drop below zero, and the loop below
  // makes nothing. With five shots and two filled slots, three bubbles are made.
  for (const engine::Ref<engine::GameObject>* slot : {&primaryBubble, &secondaryBubble, &thirdBubble}) {
    if (!*slot) continue;
    remainBubblesList.push_back(*slot);
    --nums;
  }
  const engine::Vec3 arrival = IsSuperLauncher ? SlotT() : SlotS();
  while (nums > 0) {
    engine::GameObject* made = CreateNextBubble();
    if (!made) break;  // logged by the factory
    // Scale zero also marks the bubble as new: SendOutRemainBubble reads it to add the growing
    // step.
    PlaceInSlot(made, arrival, 0.0f);
    remainBubblesList.emplace_back(made);
    --nums;
  }
}

void PlayerBubbles::SendOutRemainBubble(size_t index, bool last) {
  const engine::Ref<engine::GameObject> ref = remainBubblesList[index];
  engine::GameObject* bubble = ref.Get();
  if (!bubble) {
    // Even if the last bubble is already gone, the win popup must open.
    if (last) OnRemainBubbleOut(ref, true);
    return;
  }
  engine::TweenManager& tweens = Tweens();
  // Shared by the final callback and the kill handler, so the token goes back whether the flight
  // finishes or is stopped.
  auto work = std::make_shared<WorkToken>(Context().work, this, "PlayerBubbles: an end-sequence bubble's flight");
  engine::Sequence flight = tweens.NewSequence().SetTarget(engine::Ref<engine::Object>(this));
  float at = 0.0f;
  if (bubble->GetTransform().LocalScale().x == 0.0f) {
    flight.Append(tweens.Scale(bubble, kWaitingScale, kSlotStepSeconds));
    at = kSlotStepSeconds;
  }
  if (index > 1 && IsSuperLauncher) {
    flight.Append(tweens.Path(bubble, waypointsThrid, kSlotStepSeconds));
    at += kSlotStepSeconds;
  }
  if (index >= 1) {
    flight.Append(tweens.Path(bubble, waypointsSecondary, kSlotStepSeconds));
    // `at` is the start of the path just appended, so growth and movement run together: 0 for a
    // waiting secondary, 0.2 s for a new bubble on the three-bubble launcher.
    flight.Insert(at, tweens.Scale(bubble, kSlotScale, kSlotStepSeconds));
  }
  engine::Random& random = GetEngine().GetRandom();
  // Separate statements fix the order of the draws; as arguments of one call their order would be
  // unspecified.
  const float x = random.Range(kMinFlightX, kMaxFlightX);
  const float y = random.Range(kMinFlightY, kMaxFlightY);
  flight.Append(tweens.Move(bubble, {x, y, 0.0f}, GameplayConstants::EndOfGameBubbleDestroySpeed));
  flight.AppendCallback([this, ref, last, work] {
    OnRemainBubbleOut(ref, last);
    work->Release();
  });
  flight.OnKill([work] { work->Release(); });
  endSequenceFlights_.push_back(flight);
}

void PlayerBubbles::OnRemainBubbleOut(const engine::Ref<engine::GameObject>& bubble, bool last) {
  if (engine::GameObject* object = bubble.Get()) {
    for (engine::Ref<engine::GameObject>* slot : {&primaryBubble, &secondaryBubble, &thirdBubble}) {
      // The slot lets go before the bubble is removed, so no later slot operation reaches a pooled
      // bubble.
      if (*slot == object) slot->Reset();
    }
    Bubble* removed = object->GetComponent<ColorBubble>();
    if (!removed) removed = object->GetComponent<Bubble>();
    Popvale::GameLogic* rules = Context().gameLogic;
    if (removed && rules) {
      rules->DestroyBubble(removed, true);
    } else {
      ReturnToPool(object);
    }
  }
  if (!last) return;
  if (GameScreenPort* screen = Context().screen) screen->OpenWinPopupAsync();
  PlayCharacter("idle", true);
}

}  // namespace Popvale
