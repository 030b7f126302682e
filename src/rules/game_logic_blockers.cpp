// Blockers and covers: stones breaking next to a destroyed colour bubble, void bubbles taking the colour destroyed
// next to them and the void chain that follows, ice and cloud covers coming off, and the leaves above the top row.
// Iron and sticky bubbles have no operation here: CanBeDestroyed and the floating-island rule carry them.
//
// Every neighbour is read through the board queries, so a cell outside the grid (above row 0, below the last row,
// past a row's width) reads as empty. A bubble already being destroyed (IsBeingDestroyed) takes no part in a
// reaction: it is neither broken nor transformed a second time, and plays no second sound. A void that has been
// turned into a colour bubble stays marked as being destroyed until its pool hands it out again, so a path that
// still holds it (an earlier schedule, a stale list) can never count, score or clear its cell again.

#include <algorithm>

#include "board/bubble_factory.h"
#include "board/bubbles/blocker_bubble.h"
#include "board/bubbles/bubble.h"
#include "board/bubbles/bubble_animations.h"
#include "board/bubbles/color_bubble.h"
#include "board/bubbles/explosion_fx.h"
#include "board/bubbles/falling.h"
#include "board/bubbles/leaf.h"
#include "board/config/gameplay_constants.h"
#include "board/level.h"
#include "board/pools/fx_pool.h"
#include "game/sound_player.h"
#include "platform/anim/animator.h"
#include "platform/scene/game_object.h"
#include "rules/game_logic.h"

namespace Popvale {

namespace {

constexpr float kCoverRemovalSeconds = 0.1f;

bool IsBlockerOf(const Bubble* bubble, BlockerBubbleType type) {
  const auto* blocker = BubbleAs<BlockerBubble>(bubble);
  return blocker && blocker->Type == type;
}

bool Listed(const std::vector<engine::Ref<Bubble>>& list, const Bubble* bubble) {
  return std::any_of(list.begin(), list.end(), [bubble](const engine::Ref<Bubble>& ref) { return ref == bubble; });
}

}  // namespace

std::vector<Bubble*> GameLogic::ReactingNeighbours(const Bubble& bubble, BlockerBubbleType type) const {
  std::vector<Bubble*> found;
  if (!level_) return found;
  // GetNeighbours lists each occupied cell once, in neighbour order, and nothing outside the grid.
  for (Bubble* neighbour : LevelUtils::GetNeighbours(*level_, bubble)) {
    if (!IsBlockerOf(neighbour, type) || neighbour->IsBeingDestroyed) continue;
    if (Listed(currentExplodingBubbles, neighbour)) continue;
    found.push_back(neighbour);
  }
  return found;
}

void GameLogic::DestroyStones(Bubble* bubble) {
  if (!bubble) return;
  for (Bubble* stone : ReactingNeighbours(*bubble, BlockerBubbleType::Stone)) {
    DestroyBubble(stone, true);
    SoundPlayer::PlaySoundFx("Stone");
  }
}

std::vector<Bubble*> GameLogic::TransformVoidBubbles(Bubble* bubble) {
  std::vector<Bubble*> made;
  const auto* destroyed = BubbleAs<ColorBubble>(bubble);
  BubbleFactory* factory = Context().factory;
  if (!destroyed || !factory || !level_) return made;

  const std::vector<Bubble*> voids = ReactingNeighbours(*bubble, BlockerBubbleType::VoidBubble);
  std::vector<Bubble*> transformed;
  for (Bubble* voidBubble : voids) {
    engine::GameObject* object = factory->CreateColorBubble(destroyed->Type);
    auto* colorBubble = object ? object->GetComponent<ColorBubble>() : nullptr;
    if (!colorBubble) continue;  // the factory logged why; the void stays as it is
    colorBubble->Row = voidBubble->Row;
    colorBubble->Column = voidBubble->Column;
    colorBubble->GameLogic = this;
    object->GetTransform().SetPosition(voidBubble->GetTransform().Position());
    level_->Tiles[size_t(voidBubble->Row)][size_t(voidBubble->Column)] = colorBubble;
    made.push_back(colorBubble);
    transformed.push_back(voidBubble);
  }
  for (Bubble* voidBubble : transformed) {
    voidBubble->IsBeingDestroyed = true;
    if (FxPool* fx = Context().pools.fxPool) voidBubble->ShowExplosionFx(*fx);
    ReturnToOwnPool(voidBubble->GetGameObject());
    SoundPlayer::PlaySoundFx("Void");
  }
  return made;
}

void GameLogic::StartVoidChain() {
  RunAfter(GameplayConstants::VoidChainSpeed, "the wait of a void chain", [this] {
    // Destructions started here may add to newBubbles (their turns come later); this pass works on what it found.
    const std::vector<engine::Ref<Bubble>> found = std::move(newBubbles);
    newBubbles.clear();
    std::vector<Bubble*> seen;
    for (const engine::Ref<Bubble>& ref : found) {
      auto* made = BubbleAs<ColorBubble>(ref.Get());
      if (!made || made->IsBeingDestroyed || !IsOnBoard(*made)) continue;
      std::vector<Bubble*> fresh;
      for (Bubble* member : LevelUtils::GetMatches(*level_, *made)) {
        if (std::find(seen.begin(), seen.end(), member) != seen.end()) continue;
        seen.push_back(member);
        fresh.push_back(member);
      }
      if (int(fresh.size()) >= GameplayConstants::NumBubblesNeededForMatch) DestroyTiles(fresh, false, true);
    }
    RunAfter(GameplayConstants::VoidChainFinishDelay, "the end of a void chain", [this] {
      if (voidCounter <= 1) {
        voidCounter = 0;
        IsChainingVoids = false;
      } else {
        voidCounter -= 1;
      }
    });
  });
}

void GameLogic::RemoveCover(ColorBubble* bubble) {
  if (!bubble || bubble->CoverType == CoverType::None) return;
  const CoverType type = bubble->CoverType;
  const engine::Vec3 position = bubble->GetTransform().Position();
  bubble->CoverType = CoverType::None;
  SoundPlayer::PlaySoundFx(type == CoverType::Cloud ? "Cloud" : "Ice");

  // The cover bursts ("Explode" on its animation controller) and goes 0.1 s later, with its effect.
  FireAnimatorTrigger(bubble->cover.Get(), "Explode");
  const engine::Ref<ColorBubble> owner(bubble);
  const engine::Ref<engine::GameObject> cover = bubble->cover;
  RunAfter(kCoverRemovalSeconds, "the removal of a cover", [this, owner, cover, type, position] {
    if (FxPool* fx = Context().pools.fxPool) ShowFxAt(fx->GetCoverPool(type), position);
    // A bubble that went to its pool meanwhile took its cover back with it.
    ColorBubble* carrier = owner.Get();
    if (carrier && cover && carrier->cover == cover.Get()) carrier->ReleaseCover();
  });
}

void GameLogic::ResolveTouchedClouds(Bubble* shotBubble) {
  if (!shotBubble || !level_) return;
  for (Bubble* neighbour : LevelUtils::GetNeighbours(*level_, *shotBubble)) {
    auto* colorBubble = BubbleAs<ColorBubble>(neighbour);
    if (colorBubble && colorBubble->CoverType == CoverType::Cloud) RemoveCover(colorBubble);
  }
}

void GameLogic::DestroyLeaf(int column) {
  if (!leaves_ || column < 0 || size_t(column) >= leaves_->size()) return;
  engine::Ref<engine::GameObject>& slot = (*leaves_)[size_t(column)];
  engine::GameObject* object = slot.Get();
  if (!object) return;
  if (Leaf* leaf = object->GetComponent<Leaf>()) {
    if (leaf->animator) leaf->animator->SetTrigger("Release");
    leaf->Destroy();
  }
  slot.Reset();
  SoundPlayer::PlaySoundFx("Leaf");
}

}  // namespace Popvale
