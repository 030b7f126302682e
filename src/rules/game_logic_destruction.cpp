// Destroying groups ring by ring around the bubble that set them off, removing single bubbles by kind, dropping
// bubbles of floating islands, and the score of every removed bubble.

#include <algorithm>

#include "board/bubble_factory.h"
#include "board/bubbles/blocker_bubble.h"
#include "board/bubbles/booster_bubble.h"
#include "board/bubbles/bubble.h"
#include "board/bubbles/bubble_animations.h"
#include "board/bubbles/collectable_bubble.h"
#include "board/bubbles/color_bubble.h"
#include "board/bubbles/falling.h"
#include "board/bubbles/purchasable_booster_bubble.h"
#include "board/config/game_configuration.h"
#include "board/config/gameplay_constants.h"
#include "board/level.h"
#include "board/pools/fx_pool.h"
#include "game/event_manager.h"
#include "game/sound_player.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_manager.h"
#include "rules/events/collected_events.h"
#include "rules/game_logic.h"
#include "rules/game_scroll.h"
#include "rules/rules_ports.h"

namespace Popvale {

namespace {

// Rings 0 .. 19 are searched around the centre; a group reaching further is finished in list order.
constexpr int kMaxExplosionRings = 20;
constexpr float kExplosionToRemovalSeconds = 0.03f;
constexpr float kBlockerRemovalSeconds = 0.5f;

std::vector<engine::Ref<Bubble>> ToRefs(const std::vector<Bubble*>& bubbles) {
  return std::vector<engine::Ref<Bubble>>(bubbles.begin(), bubbles.end());
}

bool Contains(const std::vector<engine::Ref<Bubble>>& list, const Bubble* bubble) {
  return std::any_of(list.begin(), list.end(), [bubble](const engine::Ref<Bubble>& ref) { return ref == bubble; });
}

}  // namespace

void GameLogic::DestroyTiles(std::vector<Bubble*> tiles, bool fall, bool transformVoids, Bubble* centre) {
  engine::Log::Debug("DestroyTiles...");
  currentExplodingBubbles = ToRefs(tiles);

  std::vector<Bubble*> group;
  for (Bubble* bubble : tiles) {
    if (fall) {
      DestroyBubbleFalling(bubble);
    } else if (bubble) {
      group.push_back(bubble);
    }
  }
  if (!group.empty()) {
    Bubble* const from = centre ? centre : group.front();
    RingExplodeBubbles(SimulatedRingExplodeBubbles(group, from), transformVoids);
  }
  UpdateAvailableColors();

  if (fall) {
    IsRemovingFloating = false;
    CheckGoals();
    if (GameScroll* scroll = Context().gameScroll) scroll->PerformScroll();
  }
}

std::vector<Bubble*> GameLogic::SimulatedRingExplodeBubbles(std::vector<Bubble*>& bubbles, Bubble* centre) {
  std::vector<Bubble*> result;
  bubbles.erase(std::remove(bubbles.begin(), bubbles.end(), nullptr), bubbles.end());
  if (bubbles.empty()) return result;
  if (!centre) centre = bubbles.front();

  if (level_) {
    for (int radius = 0; radius < kMaxExplosionRings && !bubbles.empty(); ++radius) {
      for (Bubble* ringBubble : LevelUtils::GetRing(*level_, *centre, radius)) {
        const auto found = std::find(bubbles.begin(), bubbles.end(), ringBubble);
        if (found == bubbles.end()) continue;
        // A bubble listed twice is ordered once.
        bubbles.erase(std::remove(bubbles.begin(), bubbles.end(), ringBubble), bubbles.end());
        result.push_back(ringBubble);
      }
    }
  }
  if (!bubbles.empty()) {
    // Out of the rings' reach (far away, or not on the board any more): they still go, after the others.
    engine::Log::Warning("DestroyTiles: " + std::to_string(bubbles.size()) +
                         " bubble(s) lie beyond the searched rings; they explode last, in list order");
    for (Bubble* leftOver : bubbles) {
      if (std::find(result.begin(), result.end(), leftOver) == result.end()) result.push_back(leftOver);
    }
    bubbles.clear();
  }
  return result;
}

void GameLogic::RingExplodeBubbles(const std::vector<Bubble*>& bubbles, bool transformVoids) {
  engine::TweenManager& tweens = GetEngine().Tweens();
  // One token for the whole group, given back once its last turn has ended it.
  const uint64_t groupWork = bubbles.empty() ? PendingWork::kNoToken : TakeWork("the explosions of a group");
  for (size_t i = 0; i < bubbles.size(); ++i) {
    Bubble* const bubble = bubbles[i];
    const engine::Ref<Bubble> ref(bubble);
    const bool destroys = bubble && bubble->CanBeDestroyed();
    const bool last = i + 1 == bubbles.size();
    // A board bubble that has left the board by the time its turn comes went another way (and may be back from
    // its pool in a new life): its turn then does nothing.
    const bool wasOnBoard = bubble && IsOnBoard(*bubble);
    struct Progress {
      bool destroyed = false;
      bool ended = false;
    };
    auto progress = std::make_shared<Progress>();
    auto destroy = [this, ref, wasOnBoard, transformVoids, progress] {
      if (progress->destroyed) return;
      progress->destroyed = true;
      Bubble* target = ref.Get();
      if (!target || (wasOnBoard && !IsOnBoard(*target))) return;
      DestroyBubble(target, transformVoids);
    };
    auto end = [this, progress, groupWork] {
      if (progress->ended) return;
      progress->ended = true;
      EndOfGroup();
      GiveWork(groupWork);
    };

    // Every timer is this object's, never the bubble's, so what happens to a bubble never swallows a step.
    engine::Sequence sequence = tweens.NewSequence().SetTarget(this);
    sequence.AppendInterval(float(i) * GameplayConstants::RingExplodeBubblesDelay);
    if (destroys) {
      sequence.AppendCallback([this, ref, wasOnBoard] {
        Bubble* target = ref.Get();
        if (!target || (wasOnBoard && !IsOnBoard(*target))) return;
        auto* colorBubble = BubbleAs<ColorBubble>(target);
        // An iced bubble keeps its collider and its look: it only loses the ice.
        if (colorBubble && colorBubble->CoverType != CoverType::Ice) {
          colorBubble->Explode();
          FireAnimatorTrigger(colorBubble->GetGameObject(), "Explode");
        }
      });
      sequence.AppendInterval(kExplosionToRemovalSeconds);
      sequence.AppendCallback(destroy);
    }
    if (last) sequence.AppendCallback(end);
    // Killed before its end (also fired, harmlessly, after a normal end): what is left of the turn runs now.
    sequence.OnKill([destroys, last, destroy, end] {
      if (destroys) destroy();
      if (last) end();
    });
  }
}

void GameLogic::EndOfGroup() {
  RemoveFloatingBubbles();
  if (GameScroll* scroll = Context().gameScroll) scroll->PerformScroll();
  IsRemovingMatches = false;
  if (shouldChainVoids) {
    shouldChainVoids = false;
    IsChainingVoids = true;
    voidCounter += 1;
    StartVoidChain();
  }
}

bool GameLogic::IsOnBoard(const Bubble& bubble) const {
  return level_ && level_->GetTile(bubble.Row, bubble.Column) == &bubble;
}

void GameLogic::DestroyBubble(Bubble* bubble, bool transformVoids) {
  if (!bubble || bubble->IsBeingDestroyed) return;
  bubble->IsBeingDestroyed = true;
  // Launcher bubbles (the end-of-level sequence) are not on the board: the steps that act on the bubble's cell
  // and its neighbours are for board bubbles only.
  const bool onBoard = IsOnBoard(*bubble);
  auto* colorBubble = BubbleAs<ColorBubble>(bubble);

  const bool iced = colorBubble && colorBubble->CoverType == CoverType::Ice;
  if (onBoard && bubble->Row == 0 && leaves_ && !iced) {
    const int column = bubble->Column;
    if (column >= 0 && size_t(column) < leaves_->size() && (*leaves_)[size_t(column)]) {
      DestroyLeaf(column);
      EventManager::RaiseEvent(LeavesCollectedEvent{1});
    }
  }

  switch (bubble->Kind()) {
    case BubbleKind::Color: DestroyColorBubble(*colorBubble, onBoard, transformVoids); return;
    case BubbleKind::Blocker: DestroyBlocker(*bubble); return;
    case BubbleKind::BoardBooster: SetOffBoardBooster(*bubble); return;
    case BubbleKind::LauncherBooster: {
      const bool silent = IsLauncherBooster(bubble, PurchasableBoosterBubbleType::RainbowBubble) ||
                          IsLauncherBooster(bubble, PurchasableBoosterBubbleType::Missile);
      RemoveWithEffect(*bubble, !silent);
      return;
    }
    case BubbleKind::Collectable:  // its flight to the goals widget belongs to the HUD
    case BubbleKind::Special: RemoveWithEffect(*bubble, false); return;
  }
}

void GameLogic::DestroyColorBubble(ColorBubble& bubble, bool onBoard, bool transformVoids) {
  if (bubble.CoverType == CoverType::Cloud) {
    RemoveCover(&bubble);
  } else if (bubble.CoverType == CoverType::Ice) {
    // The ice takes this destruction; the bubble stays.
    RemoveCover(&bubble);
    bubble.IsBeingDestroyed = false;
    return;
  }
  if (onBoard) {
    DestroyStones(&bubble);
    if (transformVoids) {
      for (Bubble* made : TransformVoidBubbles(&bubble)) {
        if (!made || Contains(newBubbles, made)) continue;
        newBubbles.emplace_back(made);
        auto* madeColor = BubbleAs<ColorBubble>(made);
        if (madeColor &&
            int(LevelUtils::GetMatches(*level_, *madeColor).size()) >= GameplayConstants::NumBubblesNeededForMatch) {
          shouldChainVoids = true;
        }
      }
    }
  }
  EventManager::RaiseEvent(BubblesCollectedEvent{bubble.Type, 1});
  SoundPlayer::PlaySoundFx("Explode");
  if (FxPool* fx = Context().pools.fxPool; bubble.CanBeDestroyed() && fx) bubble.ShowExplosionFx(*fx);
  ReturnToOwnPool(bubble.GetGameObject());
  ClearCell(bubble);
  OnBubbleExploded(&bubble, false);
}

void GameLogic::DestroyBlocker(Bubble& bubble) {
  ClearCell(bubble);
  FireAnimatorTrigger(bubble.GetGameObject(), "Fall");
  const engine::Ref<Bubble> ref(&bubble);
  // The bubble stays marked while it waits and in its pool: nothing else may count or pool it again. Its next
  // activation clears the mark.
  RunAfter(kBlockerRemovalSeconds, "the removal of a blocker", [this, ref] {
    Bubble* blocker = ref.Get();
    // Unmarked: back from its pool in a new life (a level reset took it meanwhile).
    if (!blocker || !blocker->IsBeingDestroyed) return;
    if (FxPool* fx = Context().pools.fxPool; blocker->CanBeDestroyed() && fx) blocker->ShowExplosionFx(*fx);
    ReturnToOwnPool(blocker->GetGameObject());
    OnBubbleExploded(blocker, false);
  });
}

void GameLogic::SetOffBoardBooster(Bubble& booster) {
  std::vector<Bubble*> area = ResolveBoardBooster(&booster);
  area.erase(std::remove_if(area.begin(), area.end(),
                            [this](Bubble* member) { return !member || Contains(currentExplodingBubbles, member); }),
             area.end());
  DestroyTiles(area, false, true, &booster);
  if (FxPool* fx = Context().pools.fxPool; booster.CanBeDestroyed() && fx) booster.ShowExplosionFx(*fx);
  booster.PlaySoundFx();
  ReturnToOwnPool(booster.GetGameObject());
  ClearCell(booster);
  OnBubbleExploded(&booster, false);
}

void GameLogic::RemoveWithEffect(Bubble& bubble, bool withSound) {
  if (FxPool* fx = Context().pools.fxPool; bubble.CanBeDestroyed() && fx) bubble.ShowExplosionFx(*fx);
  if (withSound) bubble.PlaySoundFx();
  ReturnToOwnPool(bubble.GetGameObject());
  ClearCell(bubble);
  OnBubbleExploded(&bubble, false);
}

void GameLogic::DestroyBubbleFalling(Bubble* bubble) {
  if (!bubble || bubble->IsBeingDestroyed) return;
  switch (bubble->Kind()) {
    case BubbleKind::Blocker:
      if (BubbleAs<BlockerBubble>(bubble)->Type != BlockerBubbleType::StickyBubble) break;
      DestroyBubble(bubble, true);
      SoundPlayer::PlaySoundFx("Sticky");
      return;
    case BubbleKind::Collectable: DestroyBubble(bubble, true); return;
    case BubbleKind::Color:
    case BubbleKind::BoardBooster:
    case BubbleKind::Special:
    case BubbleKind::LauncherBooster: break;
  }
  // Dropped: no other destruction may count, score or pool it again.
  bubble->IsBeingDestroyed = true;
  ClearCell(*bubble);
  if (auto* falling = bubble->GetGameObject()->GetComponent<Falling>()) {
    falling->Fall();
  } else {
    // Nothing would ever take it off the screen.
    ReturnToOwnPool(bubble->GetGameObject());
  }
  OnBubbleExploded(bubble, true);
  if (auto* colorBubble = BubbleAs<ColorBubble>(bubble)) {
    EventManager::RaiseEvent(BubblesCollectedEvent{colorBubble->Type, 1});
  }
}

void GameLogic::OnBubbleExploded(Bubble* bubble, bool falling) {
  if (!bubble) return;
  if (auto* collectable = BubbleAs<CollectableBubble>(bubble); collectable && !collectable->isCollected) {
    EventManager::RaiseEvent(CollectablesCollectedEvent{collectable->Type, 1});
    collectable->isCollected = true;
  }
  int points = 0;
  if (const LauncherPort* launcher = Context().launcher; launcher && launcher->ScoresEndOfLevelBubbles()) {
    points = DefaultEndGameBubbleScore();
  } else {
    points = DefaultBubbleScore() + numCombos * 10 - 10;
    if (falling) points += DefaultBubbleFallingScore();
  }
  GameState().Score += points;
  ShowScore(points, bubble->GetTransform().Position());
}

void GameLogic::UpdateAvailableColors() {
  if (BubbleFactory* factory = Context().factory; factory && level_) factory->PostLevelReset(*level_);
}

void GameLogic::ClearCell(const Bubble& bubble) {
  if (!level_ || bubble.Row < 0 || bubble.Column < 0) return;
  const size_t row = size_t(bubble.Row);
  const size_t column = size_t(bubble.Column);
  if (row >= level_->Tiles.size() || column >= level_->Tiles[row].size()) return;
  engine::Ref<Bubble>& cell = level_->Tiles[row][column];
  if (cell.Get() == &bubble) cell.Reset();
}

// Without a configuration record the record's own defaults hold.
const GameConfiguration& GameLogic::Config() const {
  static const GameConfiguration defaults;
  return Context().config ? *Context().config : defaults;
}

int GameLogic::DefaultBubbleScore() const { return Config().DefaultBubbleScore(); }
int GameLogic::DefaultBubbleFallingScore() const { return Config().DefaultBubbleFallingScore(); }
int GameLogic::DefaultEndGameBubbleScore() const { return Config().DefaultEndGameBubbleScore(); }

}  // namespace Popvale
