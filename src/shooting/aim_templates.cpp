/*
 * Builds in code the template objects and pools that aiming copies from. The aim line templates
 * are assembled from shared helpers: AddAimPart makes one glowing piece, and AddAimStretch makes
 * the pivot with its flash and line. Their child names and nesting must match the paths that
 * AimLineBody and AimLineHead look up, since a renamed child is silently left out. Their sizes are
 * the inverse of AimLine's default factors, so a stretch is drawn at its real length.
 */
#include "shooting/aim_templates.h"

#include <algorithm>
#include <memory>
#include <string>

#include "board/board_templates.h"
#include "board/pools/object_pool.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "shooting/aim_line.h"

namespace Popvale {

namespace {

ObjectPool* AddPool(engine::World& world, engine::GameObject& parent, engine::GameObject* prefab) {
  // The node is named after its template, as in "PreviewBubblePool".
  engine::GameObject* node = world.CreateObject(prefab->Name() + "Pool", &parent.GetTransform());
  auto* pool = node->AddComponent<ObjectPool>();
  pool->Prefab = prefab;
  pool->InitialSize = kAimPoolSize;
  // Comes after Prefab and InitialSize are set, so the pool starts with both in place.
  pool->Initialize();
  return pool;
}

// Sprite sizes in world units (a bubble is one unit wide).
constexpr float kLineWidth = 0.2f;
constexpr float kFlashWidth = 0.42f;
constexpr float kPointSize = 0.34f;
constexpr float kGlowSize = 0.46f;
constexpr float kStartSize = 1.5f;
constexpr float kSpritePixelsPerUnit = 100.0f;

engine::SpritePtr AimSprite(const char* name, engine::Vec2 size, engine::Vec2 pivot) {
  // Adding 0.5 before the cast rounds to the nearest pixel: a width of 0.42 becomes 42. The lower
  // bound of 1 keeps a tiny size from giving an empty sprite.
  return std::make_shared<const engine::Sprite>(name, std::max(1, int(size.x * kSpritePixelsPerUnit + 0.5f)),
                                                std::max(1, int(size.y * kSpritePixelsPerUnit + 0.5f)),
                                                kSpritePixelsPerUnit, pivot);
}

// A coloured part: particles that play while shown, the renderer that draws them and its halo behind.
engine::GameObject* AddAimPart(engine::World& world, engine::Transform& parent, const char* name,
                               engine::SpritePtr sprite, engine::SpritePtr halo) {
  engine::GameObject* part = world.CreateObject(name, &parent);
  engine::ParticleSettings settings;
  // Looping keeps the effect alive for as long as the aim is held.
  settings.loop = true;
  part->AddComponent<engine::ParticleSystem>(settings);
  part->AddComponent<engine::SpriteRenderer>(std::move(sprite))->SetSortingOrder(kAimLineSortingOrder);
  // The flash passes no halo. For the other parts the halo is a child, so it moves, scales and
  // hides with its part, while AimLinePart tints only the renderer on the part itself.
  if (halo) {
    engine::GameObject* back = world.CreateObject("Halo", &part->GetTransform());
    back->AddComponent<engine::SpriteRenderer>(std::move(halo))->SetSortingOrder(kAimHaloSortingOrder);
  }
  return part;
}

// The pivot with its flash and line, for the given factors.
void AddAimStretch(engine::World& world, engine::GameObject& root, const char* pivotName, float lengthScale,
                   float lineScale) {
  engine::GameObject* pivot = world.CreateObject(pivotName, &root.GetTransform());
  // Anchored at the middle of the bottom edge, so both sprites grow away from the pivot instead of
  // spreading to both sides of it.
  const engine::Vec2 bottom = {0.5f, 0.0f};
  engine::GameObject* flash = AddAimPart(world, pivot->GetTransform(), "Line_SubFlash",
                                         AimSprite("AimLine_Flash", {kFlashWidth, 1.0f}, bottom), nullptr);
  auto* flashRenderer = flash->GetComponent<engine::SpriteRenderer>();
  // Sliced mode lets SetStretchLength set the height directly, without touching the transform's
  // scale.
  flashRenderer->SetDrawMode(engine::SpriteDrawMode::Sliced);
  // No height until the first SetPosAndLength gives it one.
  flashRenderer->SetSize({kFlashWidth, 0.0f});
  // Replaces the sorting order AddAimPart has just set.
  flashRenderer->SetSortingOrder(kAimFlashSortingOrder);
  // Cancels the length factor applied when drawing: a stretch of 3 gets a height of 3 x 0.26 =
  // 0.78, and 0.78 / 0.26 is 3 again. The factor must not be zero, and the cancelling holds only
  // while AimLine uses the same factor as this template.
  flash->GetTransform().SetLocalScale({1.0f, 1.0f / lengthScale, 1.0f});
  // The same cancelling for the line, through its sprite height: 1 / 2.13 is about 0.47 units, and
  // a y scale of 3 x 2.13 = 6.39 brings it back to about 3. Rounding to whole pixels leaves a
  // small difference.
  const engine::Vec2 lineSize = {kLineWidth, 1.0f / lineScale};
  engine::GameObject* line =
      AddAimPart(world, pivot->GetTransform(), "Line", AimSprite("AimLine_Line", lineSize, bottom),
                 AimSprite("AimLine_LineHalo", lineSize, bottom));
  // Flat until SetLocalYScale stretches it; that call keeps the x and z set here.
  line->GetTransform().SetLocalScale({1.0f, 0.0f, 1.0f});
}

// Hangs from the root and not the pivot, so stretching or turning the line does not distort it.
// Body and head share it because both look for the same child name.
engine::GameObject* AddAimEndPoint(engine::World& world, engine::GameObject& root) {
  const engine::Vec2 centre = {0.5f, 0.5f};
  return AddAimPart(world, root.GetTransform(), "Line_ParticleEnd",
                    AimSprite("AimLine_Point", {kPointSize, kPointSize}, centre),
                    AimSprite("AimLine_PointHalo", {kPointSize, kPointSize}, centre));
}

}  // namespace

engine::GameObject* BuildPreviewBubbleTemplate(engine::World& world) {
  engine::GameObject* root = world.CreateTemplate("PreviewBubble");
  engine::SpriteRenderer* renderer = AddTemplateSpriteChild(world, *root, root->Name());
  // The alpha makes the preview see-through; the tint itself stays white.
  renderer->SetColor(engine::Color::White().WithAlpha(kPreviewAlpha));
  return root;
}

engine::GameObject* BuildMatchesBubbleTemplate(engine::World& world) {
  engine::GameObject* root = world.CreateTemplate("MatchesBubble");
  AddTemplateSpriteChild(world, *root, root->Name())->SetSortingOrder(kMarkerSortingOrder);
  return root;
}

engine::GameObject* BuildAimDotTemplate(engine::World& world) {
  engine::GameObject* root = world.CreateTemplate("AimDot");
  // The scale sits on the root, so the sprite child inherits it.
  root->GetTransform().SetLocalScale({kAimDotScale, kAimDotScale, 1.0f});
  AddTemplateSpriteChild(world, *root, root->Name())->SetSortingOrder(kAimDotSortingOrder);
  return root;
}

engine::GameObject* BuildAimLineBodyTemplate(engine::World& world) {
  engine::GameObject* root = world.CreateTemplate("AimLineBody");
  // Uses AimLine's default body factors; changing those constants resizes the template along with
  // the drawing.
  AddAimStretch(world, *root, "LineBody", AimLine::kBodyLengthScale, AimLine::kBodyLineScale);
  // An empty node that AimLineBody moves to the wall; the particles sit on its child, which is the
  // part that gets coloured.
  engine::GameObject* glow = world.CreateObject("Line_glow", &root->GetTransform());
  const engine::Vec2 centre = {0.5f, 0.5f};
  AddAimPart(world, glow->GetTransform(), "Particle System", AimSprite("AimLine_Glow", {kGlowSize, kGlowSize}, centre),
             AimSprite("AimLine_GlowHalo", {kGlowSize, kGlowSize}, centre));
  AddAimEndPoint(world, *root);
  return root;
}

engine::GameObject* BuildAimLineHeadTemplate(engine::World& world) {
  engine::GameObject* root = world.CreateTemplate("AimLineHead");
  // The head has its own factors, so its flash and line differ in size from a body's.
  AddAimStretch(world, *root, "LineHead", AimLine::kHeadLengthScale, AimLine::kHeadLineScale);
  AddAimEndPoint(world, *root);
  return root;
}

engine::GameObject* BuildAimLineStartTemplate(engine::World& world) {
  engine::GameObject* root = world.CreateTemplate("AimLineStart");
  engine::ParticleSettings settings;
  settings.loop = true;
  // Particles and renderer go on the root itself, because AimLine builds its start part from the
  // copied object and not from a child as the segments do.
  root->AddComponent<engine::ParticleSystem>(settings);
  const engine::Vec2 centre = {0.5f, 0.5f};
  root->AddComponent<engine::SpriteRenderer>(AimSprite("AimLine_Start", {kStartSize, kStartSize}, centre))
      ->SetSortingOrder(kAimLineSortingOrder);
  // Added by hand, since AddAimPart would create a child part instead of filling the root.
  engine::GameObject* back = world.CreateObject("Halo", &root->GetTransform());
  back->AddComponent<engine::SpriteRenderer>(AimSprite("AimLine_StartHalo", {kStartSize, kStartSize}, centre))
      ->SetSortingOrder(kAimHaloSortingOrder);
  return root;
}

AimPools BuildAimPools(engine::World& world, engine::Transform* parent) {
  // Both pool nodes sit under this one object, which keeps them together in the scene.
  engine::GameObject* root = world.CreateObject("AimPools", parent);
  AimPools pools;
  pools.previewBubblePool = AddPool(world, *root, BuildPreviewBubbleTemplate(world));
  pools.matchesBubblePool = AddPool(world, *root, BuildMatchesBubbleTemplate(world));
  return pools;
}

}  // namespace Popvale
