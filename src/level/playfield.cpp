/*
 * Builds the four sprite objects behind the board once, then fits them to the camera's view as
 * often as asked. MakePlayfield gives them only a picture and a drawing order; their place and
 * size come from LayOutPlayfield, which reads the camera and the primary pivot, so both must be
 * set up before it runs. Each layout overwrites the previous values, so nothing accumulates
 * between calls.
 */
#include "level/playfield.h"

#include "board/board_templates.h"
#include "level/level_context.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace Popvale {

namespace {

engine::Transform* MakePiece(engine::World& world, const char* name, const char* sprite, int order) {
  engine::GameObject* object = world.CreateObject(name);
  auto* renderer = object->AddComponent<engine::SpriteRenderer>(MakeTemplateSprite(sprite));
  renderer->SetSortingOrder(order);
  return &object->GetTransform();
}

}  // namespace

Playfield MakePlayfield(engine::World& world) {
  Playfield playfield;
  playfield.backdrop = MakePiece(world, "Backdrop", Playfield::kBackdropSprite, Playfield::kBackdropOrder);
  playfield.leftWall = MakePiece(world, "LeftWall", Playfield::kWallSprite, Playfield::kWallOrder);
  playfield.rightWall = MakePiece(world, "RightWall", Playfield::kWallSprite, Playfield::kWallOrder);
  playfield.launcherBase = MakePiece(world, "LauncherBase", Playfield::kBaseSprite, Playfield::kBaseOrder);
  return playfield;
}

void LayOutPlayfield(const Playfield& playfield, const LevelContext& scene) {
  // A default-constructed Playfield has null pieces and is skipped here. The backdrop's check also
  // stands for the walls, since MakePlayfield sets them together.
  if (!scene.camera || !playfield.backdrop) return;
  engine::Transform& camera = scene.camera->GetTransform();
  // Distance from the camera to the z 0 plane: with the camera at z -10 this is 10, so the corners
  // below are measured where the board lies.
  const float depth = -camera.Position().z;
  const engine::Vec3 low = scene.camera->ViewportToWorldPoint({0.0f, 0.0f, depth});
  const engine::Vec3 high = scene.camera->ViewportToWorldPoint({1.0f, 1.0f, depth});
  const float width = high.x - low.x;
  const float height = high.y - low.y;
  const engine::Vec3 centre = {(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, 0.0f};
  // Children of the camera, so they stay in view when it moves; local offsets from the camera's own place.
  const engine::Vec3 cameraAt = camera.Position();
  const auto fit = [&](engine::Transform* piece, engine::Vec3 at, engine::Vec3 size, float degrees) {
    piece->SetParent(&camera);
    // Subtracting the camera's position assumes an unrotated, unscaled camera; -cameraAt.z then
    // brings the piece back to world z 0.
    piece->SetLocalPosition({at.x - cameraAt.x, at.y - cameraAt.y, -cameraAt.z});
    piece->SetLocalScale(size);
    piece->SetLocalEulerAngles({0.0f, 0.0f, degrees});
  };
  // Larger than the view, so no edge of it ever shows, whatever the window around the view.
  fit(playfield.backdrop, centre, {width * 3.0f, height * 1.5f, 1.0f}, 0.0f);
  const float wall = Playfield::kWallWidth;
  fit(playfield.leftWall, {low.x, centre.y, 0.0f}, {wall, height * 1.5f, 1.0f}, 0.0f);
  // Both walls share one picture, so the half turn makes this one face the opposite way.
  fit(playfield.rightWall, {high.x, centre.y, 0.0f}, {wall, height * 1.5f, 1.0f}, 180.0f);
  if (playfield.launcherBase && scene.primaryPivot) {
    const engine::Vec3 pivot = scene.primaryPivot->Position();
    // Placed in world space and not parented to the camera; a pivot at y -7 puts the base at y
    // -7.2.
    playfield.launcherBase->SetPosition(
        {pivot.x + Playfield::kBaseOffset.x, pivot.y + Playfield::kBaseOffset.y, 0.0f});
    playfield.launcherBase->SetLocalScale({Playfield::kBaseSize, Playfield::kBaseSize, 1.0f});
  }
}

}  // namespace Popvale
