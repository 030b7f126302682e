#pragma once
// An orthographic 2D camera: which part of the world its target shows, and conversions between screen pixels,
// viewport coordinates and world points.
//
// The camera's world position is at the centre of the target; orthographicSize is half the view's height in
// world units, so one pixel is 2 * orthographicSize / pixelHeight world units on both axes. The view turns with
// the camera's z rotation. Screen points are pixels from the bottom-left corner, y up; viewport points run from
// (0, 0) bottom-left to (1, 1) top-right. The z of a screen or viewport point is the distance in front of the
// camera: world z = camera z + screen z.
//
// The pixel size is that of the camera's render target; the backend (or a test) sets it, 1080 x 1920 until then.

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace engine {

class World;

inline constexpr const char* kMainCameraTag = "MainCamera";

class Camera final : public ComponentOf<Camera> {
 public:
  float OrthographicSize() const { return orthographicSize_; }
  // Sizes of 0 or less are refused with a log line.
  void SetOrthographicSize(float size);
  int PixelWidth() const { return pixelWidth_; }
  int PixelHeight() const { return pixelHeight_; }
  // Sizes below 1 pixel are refused with a log line.
  void SetPixelSize(int width, int height);
  // Width over height.
  float Aspect() const { return float(pixelWidth_) / float(pixelHeight_); }

  Color BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color color) { backgroundColor_ = color; }
  // Cameras draw in increasing depth order.
  float Depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }

  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;

  // The first enabled camera (in the order the cameras were made) on an active object tagged "MainCamera", or
  // nullptr. Cheap enough to call every step: it looks at the cameras only, never at every object.
  static Camera* Main(const World& world);

  void Awake() override;

 private:
  float UnitsPerPixel() const { return 2.0f * orthographicSize_ / float(pixelHeight_); }

  float orthographicSize_ = 5.0f;
  int pixelWidth_ = 1080;
  int pixelHeight_ = 1920;
  Color backgroundColor_ = Color::Black();
  float depth_ = 0.0f;
};

}  // namespace engine
