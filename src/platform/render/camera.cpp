/*
 * Converts points between target pixels, viewport fractions and world space for an orthographic
 * view, and finds a world's main camera. The viewport conversions go through the screen ones,
 * which scale about the target's centre and turn by the camera's z angle. Awake enters each camera
 * in one process-wide list, which Main prunes and then searches.
 */
#include "platform/render/camera.h"

#include <vector>

#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace engine {

void Camera::SetOrthographicSize(float size) {
  // Negated so that NaN is refused too.
  if (!(size > 0.0f)) {
    Log::Error("Camera::SetOrthographicSize refused: the size must be above 0");
    return;
  }
  orthographicSize_ = size;
}

void Camera::SetPixelSize(int width, int height) {
  // Both sizes are divisors in the conversions, so neither may be 0.
  if (width < 1 || height < 1) {
    Log::Error("Camera::SetPixelSize refused: " + std::to_string(width) + "x" + std::to_string(height) +
               " is not at least 1x1");
    return;
  }
  pixelWidth_ = width;
  pixelHeight_ = height;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Transform& transform = GetTransform();
  const Vec3 position = transform.Position();
  const float unitsPerPixel = UnitsPerPixel();
  // With half height 5 and 1080 x 1920 pixels, screen (540, 1920) is 960 pixels above the centre,
  // which is 5 units.
  const Vec2 fromCentre = {(screen.x - 0.5f * float(pixelWidth_)) * unitsPerPixel,
                           (screen.y - 0.5f * float(pixelHeight_)) * unitsPerPixel};
  const Vec2 turned = Rotate(fromCentre, transform.EulerAngles().z);
  return {position.x + turned.x, position.y + turned.y, position.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Transform& transform = GetTransform();
  const Vec3 position = transform.Position();
  const float pixelsPerUnit = 1.0f / UnitsPerPixel();
  // Undoes ScreenToWorldPoint in reverse: shift, turn back by the opposite angle, then scale.
  const Vec2 fromCentre = Rotate(world.XY() - position.XY(), -transform.EulerAngles().z);
  return {fromCentre.x * pixelsPerUnit + 0.5f * float(pixelWidth_),
          fromCentre.y * pixelsPerUnit + 0.5f * float(pixelHeight_), world.z - position.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  return ScreenToWorldPoint({viewport.x * float(pixelWidth_), viewport.y * float(pixelHeight_), viewport.z});
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec3 screen = WorldToScreenPoint(world);
  return {screen.x / float(pixelWidth_), screen.y / float(pixelHeight_), screen.z};
}

namespace {

// Every live camera, in the order they were made (templates never wake, so they are never listed).
std::vector<Ref<Camera>>& LiveCameras() {
  static std::vector<Ref<Camera>> cameras;
  return cameras;
}

}  // namespace

void Camera::Awake() { LiveCameras().emplace_back(this); }

Camera* Camera::Main(const World& world) {
  std::vector<Ref<Camera>>& cameras = LiveCameras();
  // Dead references go first, because the loop uses Get() without a null check.
  std::erase_if(cameras, [](const Ref<Camera>& camera) { return !camera.Alive(); });
  for (const Ref<Camera>& ref : cameras) {
    Camera* camera = ref.Get();
    const GameObject* object = camera->GetGameObject();
    // The list is shared by all worlds, so other worlds' cameras are passed over.
    if (&object->GetWorld() != &world || !camera->Enabled()) continue;
    if (object->IsPendingDestroy() || !object->ActiveInHierarchy() || !object->CompareTag(kMainCameraTag)) continue;
    return camera;
  }
  return nullptr;
}

}  // namespace engine
