#include "platform/render/camera.h"

#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace engine {

void Camera::SetOrthographicSize(float size) {
  if (!(size > 0.0f)) {
    Log::Error("Camera::SetOrthographicSize refused: the size must be above 0");
    return;
  }
  orthographicSize_ = size;
}

void Camera::SetPixelSize(int width, int height) {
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
  const Vec2 fromCentre = {(screen.x - 0.5f * float(pixelWidth_)) * unitsPerPixel,
                           (screen.y - 0.5f * float(pixelHeight_)) * unitsPerPixel};
  const Vec2 turned = Rotate(fromCentre, transform.EulerAngles().z);
  return {position.x + turned.x, position.y + turned.y, position.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Transform& transform = GetTransform();
  const Vec3 position = transform.Position();
  const float pixelsPerUnit = 1.0f / UnitsPerPixel();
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

Camera* Camera::Main(const World& world) {
  for (GameObject* object : world.FindAllWithTag(kMainCameraTag)) {
    for (Camera* camera : object->GetComponents<Camera>()) {
      if (camera->Enabled()) return camera;
    }
  }
  return nullptr;
}

}  // namespace engine
