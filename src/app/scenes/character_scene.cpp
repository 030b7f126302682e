/*
 * Builds a world with one camera and posed copies of a skeleton, laid out in design pixels and
 * converted to world units. BuildCharacterScene sets up the camera, loads the skeleton and then
 * places either one large frame or a grid with a row for each animation; AddFrame scales and poses
 * each copy. A failure returns early with the error set and no labels, though the camera is
 * already in the world.
 */
#include "app/scenes/character_scene.h"

#include <algorithm>
#include <cstdio>

#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_data.h"
#include "platform/anim/skeleton_library.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace Popvale {

namespace {

constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;
constexpr float kCameraDepth = -10.0f;
constexpr float kPixelsPerUnit = 100.0f;  // of the camera: 1920 pixels show 19.2 units
// A single frame: the character fills this share of the design's width.
constexpr float kFrameShare = 0.8f;
// Kept free at the top of each sheet row, so the figures stay below their label.
constexpr float kSheetLabelHeight = 56.0f;
constexpr float kSheetTop = 60.0f;

std::string Seconds(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", double(seconds));
  return text;
}

// Design pixels (top-left origin, y down) to world units.
engine::Vec3 WorldAt(float x, float y) {
  // The screen's centre is the world's origin: (540, 960) gives (0, 0), and the top-left corner
  // (0, 0) gives (-5.4, 9.6).
  return {(x - kScreenWidth * 0.5f) / kPixelsPerUnit, (kScreenHeight * 0.5f - y) / kPixelsPerUnit, 0.0f};
}

// One posed copy of the character with its feet at (x, y) design pixels, `height` pixels tall.
void AddFrame(engine::World& world, const std::shared_ptr<const engine::anim::SkeletonData>& data,
              const std::string& animation, float time, float x, float y, float height) {
  engine::GameObject* object = world.CreateObject(data->name + " " + animation);
  object->GetTransform().SetPosition(WorldAt(x, y));
  auto* character = object->AddComponent<engine::SkeletonAnimation>();
  // The larger side is used, so a wide skeleton is also held to `height`; the floor of 1 keeps an
  // empty size from giving a scale of zero. A size of 500 shown 250 pixels tall gets 200 skeleton
  // units per world unit, which is 2.5 world units or 250 design pixels.
  const float skeletonHeight = std::max(1.0f, std::max(data->size.x, data->size.y));
  character->pixelsPerUnit = skeletonHeight / height * kPixelsPerUnit;
  character->SetSkeleton(data);
  // Played once, so a time at or past the end shows the end pose.
  character->Play(0, animation, false);
  character->Advance(time);
}

}  // namespace

CharacterScene BuildCharacterScene(engine::Engine& engine, const CharacterShotRequest& request) {
  CharacterScene scene;
  engine::World& world = engine.GetWorld();
  engine::GameObject* cameraObject = world.CreateObject("Main Camera");
  cameraObject->SetTag(engine::kMainCameraTag);
  cameraObject->GetTransform().SetPosition({0.0f, 0.0f, kCameraDepth});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetPixelSize(kScreenWidth, kScreenHeight);
  camera->SetBackgroundColor({0.07f, 0.06f, 0.13f, 1.0f});
  camera->SetOrthographicSize(kScreenHeight * 0.5f / kPixelsPerUnit);

  const std::shared_ptr<const engine::anim::SkeletonData> data = engine.Skeletons().Load(request.skeleton);
  if (!data) {
    scene.error = "the skeleton \"" + request.skeleton + "\" cannot be drawn";
    return scene;
  }
  if (!request.sheet) {
    if (!data->FindAnimation(request.animation)) {
      scene.error = "the skeleton \"" + request.skeleton + "\" has no animation \"" + request.animation + "\"";
      return scene;
    }
    // 864 pixels tall with the feet at y = 1392, so the figure spans 528 to 1392, centred on the
    // screen's height.
    const float height = kScreenWidth * kFrameShare;
    AddFrame(world, data, request.animation, request.time, kScreenWidth * 0.5f, kScreenHeight * 0.5f + height * 0.5f,
             height);
    scene.labels.push_back({request.animation + "  " + Seconds(request.time), 40.0f, 40.0f});
    return scene;
  }
  if (data->animations.empty()) {
    scene.error = "the skeleton \"" + request.skeleton + "\" has no animations";
    return scene;
  }
  const float cell = float(kScreenWidth) / float(kSheetFrames);
  // Up to six animations keep the full row of 288 pixels; from seven on, the 1860 pixels below the
  // top margin are shared out, so ten rows get 186 each.
  const float rowHeight =
      std::min(cell * 1.6f, (kScreenHeight - kSheetTop) / float(data->animations.size()));
  for (size_t row = 0; row < data->animations.size(); ++row) {
    const engine::anim::AnimationData& animation = data->animations[row];
    const float top = kSheetTop + float(row) * rowHeight;
    scene.labels.push_back({animation.name + "  (" + Seconds(animation.duration) + ")", 20.0f, top});
    for (int frame = 0; frame < kSheetFrames; ++frame) {
      // Dividing by one less than the frame count puts the last frame exactly on the end: a 1 s
      // animation is shown at 0, 0.2, 0.4, 0.6, 0.8 and 1 s.
      const float time = animation.duration * float(frame) / float(kSheetFrames - 1);
      // Limited by the cell's width as well as the row: a 288-pixel row gives 171, a 186-pixel row
      // 123.5.
      const float height = std::min(cell, rowHeight - kSheetLabelHeight) * 0.95f;
      AddFrame(world, data, animation.name, time, cell * (float(frame) + 0.5f), top + rowHeight - 8.0f, height);
    }
  }
  return scene;
}

}  // namespace Popvale
