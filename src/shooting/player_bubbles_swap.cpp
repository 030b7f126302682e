// Taps on the launcher and the swap of its bubbles: the pair exchange, and the rotation of all three slots on the
// three-bubble launcher.

#include "board/bubbles/bubble.h"
#include "game/sound_player.h"
#include "platform/scene/game_object.h"
#include "platform/tween/final_step.h"
#include "platform/tween/tween_manager.h"
#include "shooting/player_bubbles.h"

namespace Popvale {

void PlayerBubbles::ProcessInput(engine::GameObject* go) {
  if (!go) return;
  if (go == secondaryBubble.Get() || go == Context().swapBubblesIcon) {
    SwapBubbles();
  } else if (go == Context().energyOrb) {
    CreateEnergyBubble();
  }
}

void PlayerBubbles::SwapBubbles() {
  if (isSwappingBubbles || isSpawningNextBubbles()) return;
  if (!secondaryBubble || IsSpecialBubbleActive || isPlayingEndGameSequence) return;
  if (NumBubblesLeft <= 1) return;
  // Only the bubble waiting in the primary slot can be swapped away: not one in flight, not a stand-in.
  if (!CurrentBubble || !primaryBubble || CurrentBubble != primaryBubble) return;

  // The rotation deals a third bubble, so it needs a third shot to go with it; with two shots left the pair is
  // exchanged, which keeps the launcher from showing more bubbles than shots.
  if (IsSuperLauncher && (thirdBubble || NumBubblesLeft > 2)) {
    if (!thirdBubble) thirdBubble = CreateSlotBubble(SlotT(), kWaitingScale);
    if (thirdBubble) {
      SwapThree();
      return;
    }
  }
  SwapPair();
}

void PlayerBubbles::SwapPair() {
  const engine::Ref<engine::GameObject> primary = primaryBubble;
  const engine::Ref<engine::GameObject> secondary = secondaryBubble;
  BeginSwap();
  SoundPlayer::PlaySoundFx("Switch");
  engine::TweenManager& tweens = Tweens();
  tweens.Path(secondary.Get(), waypointsSecondary, kMoveSeconds);
  tweens.Scale(secondary.Get(), kSlotScale, kMoveSeconds);
  tweens.Scale(primary.Get(), kWaitingScale, kMoveSeconds);
  // A final step: a swap must end even when its tweens are killed, or no shot would be taken again (a swap of an
  // attempt that has ended was ended with it).
  engine::Sequence swap = tweens.NewSequence()
                              .SetTarget(engine::Ref<engine::Object>(this))
                              .Append(tweens.Path(primary.Get(), waypointsPrimary, kMoveSeconds));
  const auto swapped = [this, primary, secondary] {
    primaryBubble = secondary;
    secondaryBubble = primary;
    PlaceInSlot(primaryBubble.Get(), SlotP(), kSlotScale);
    PlaceInSlot(secondaryBubble.Get(), SlotS(), kWaitingScale);
    CurrentBubble = primaryBubble;
    EndSwap(false);
  };
  engine::AppendFinalStep(swap, ForThisAttempt(swapped));
}

void PlayerBubbles::SwapThree() {
  const engine::Ref<engine::GameObject> primary = primaryBubble;
  const engine::Ref<engine::GameObject> secondary = secondaryBubble;
  const engine::Ref<engine::GameObject> third = thirdBubble;
  BeginSwap();
  SoundPlayer::PlaySoundFx("Switch");
  engine::TweenManager& tweens = Tweens();
  tweens.Path(secondary.Get(), waypointsSecondary, kMoveSeconds);
  tweens.Scale(secondary.Get(), kSlotScale, kMoveSeconds);
  tweens.Path(third.Get(), waypointsThrid, kMoveSeconds);
  tweens.Scale(primary.Get(), kWaitingScale, kMoveSeconds);
  engine::Sequence swap = tweens.NewSequence()
                              .SetTarget(engine::Ref<engine::Object>(this))
                              .Append(tweens.Path(primary.Get(), waypointsSuperPrimary, kMoveSeconds));
  const auto swapped = [this, primary, secondary, third] {
    primaryBubble = secondary;
    secondaryBubble = third;
    thirdBubble = primary;
    PlaceInSlot(primaryBubble.Get(), SlotP(), kSlotScale);
    PlaceInSlot(secondaryBubble.Get(), SlotS(), kWaitingScale);
    PlaceInSlot(thirdBubble.Get(), SlotT(), kWaitingScale);
    CurrentBubble = primaryBubble;
    EndSwap(true);
  };
  engine::AppendFinalStep(swap, ForThisAttempt(swapped));
}

}  // namespace Popvale
