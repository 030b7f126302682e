/*
 * Builds the aim's visuals as templates and wraps the ghost and the marker in pools. BuildAimPools
 * makes each template first and hands it to AddPool, which hangs a pool object under the shared
 * root; the dot template gets no pool here.
 */
#include "shooting/aim_templates.h"

#include <string>

#include "board/board_templates.h"
#include "board/pools/object_pool.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace Popvale {

namespace {

ObjectPool* AddPool(engine::World& world, engine::GameObject& parent, engine::GameObject* prefab) {
  engine::GameObject* node = world.CreateObject(prefab->Name() + "Pool", &parent.GetTransform());
  auto* pool = node->AddComponent<ObjectPool>();
  // The template and size are set before Initialize, so the pool has both when it starts up.
  pool->Prefab = prefab;
  pool->InitialSize = kAimPoolSize;
  pool->Initialize();
  return pool;
}

}  // namespace

engine::GameObject* BuildPreviewBubbleTemplate(engine::World& world) {
  engine::GameObject* root = world.CreateTemplate("PreviewBubble");
  engine::SpriteRenderer* renderer = AddTemplateSpriteChild(world, *root, root->Name());
  renderer->SetColor(engine::Color::White().WithAlpha(kPreviewAlpha));
  return root;
}

engine::GameObject* BuildMatchesBubbleTemplate(engine::World& world) {
  engine::GameObject* root = world.CreateTemplate("MatchesBubble");
  // Order 10 lies below the aim dots' 15, so a dot crossing a marked bubble is drawn over its
  // marker.
  AddTemplateSpriteChild(world, *root, root->Name())->SetSortingOrder(kMarkerSortingOrder);
  return root;
}

engine::GameObject* BuildAimDotTemplate(engine::World& world) {
  engine::GameObject* root = world.CreateTemplate("AimDot");
  // The scale sits on the root and the sprite child inherits it. Setting a new local scale on a
  // dot's root replaces the 0.2 rather than multiplying it.
  root->GetTransform().SetLocalScale({kAimDotScale, kAimDotScale, 1.0f});
  AddTemplateSpriteChild(world, *root, root->Name())->SetSortingOrder(kAimDotSortingOrder);
  return root;
}

AimPools BuildAimPools(engine::World& world, engine::Transform* parent) {
  engine::GameObject* root = world.CreateObject("AimPools", parent);
  AimPools pools;
  pools.previewBubblePool = AddPool(world, *root, BuildPreviewBubbleTemplate(world));
  pools.matchesBubblePool = AddPool(world, *root, BuildMatchesBubbleTemplate(world));
  return pools;
}

}  // namespace Popvale
