// Rendering data: sprites and their bounds, the camera's conversions, the draw list and particle playback.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/world.h"

namespace engine {
namespace {

// Checks each axis separately, so a failure names the axis that is off and carries the caller's
// label. The checks are non-fatal, so the remaining axes and cases still run.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Compares all four fields of the box within one absolute tolerance. It takes no label, so looped
// callers add a SCOPED_TRACE to tell which case failed.
void ExpectNear(Rect actual, Rect expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// Gives each test its own engine and world, so objects and time never carry over between tests.
// The world reference points into the engine, so the engine must stay declared first: members are
// initialised in declaration order.
class RenderTest : public ::testing::Test {
 protected:
  Engine engine;
  World& world = engine.GetWorld();
};

struct CameraCase {
  int width;
  int height;
  // Half the visible height in world units; the visible half width follows from it and the pixel
  // aspect ratio.
  float orthographicSize;
  Vec3 position;
  // Degrees about the z axis.
  float rotation;
};

// Computes the expected world points by hand and compares both directions of the conversion with
// them. One camera is reconfigured for every case, so a value left over from an earlier case would
// show up as a mismatch.
TEST_F(RenderTest, CameraMapsScreenCornersAndCentreAndRoundTrips) {
  const std::vector<CameraCase> cases = {
      {1080, 1920, 5.0f, {0, 0, -10}, 0.0f}, {1920, 1080, 5.0f, {0, 0, -10}, 0.0f},
      {720, 1280, 7.5f, {3, -2, -10}, 0.0f}, {800, 800, 2.0f, {-40, 120, 0}, 0.0f},
      {1, 1, 1.0f, {0, 0, 0}, 0.0f},         {1080, 2400, 6.0f, {1, 1, -5}, 90.0f},
  };
  GameObject* object = world.CreateObject("Camera");
  Camera* camera = object->AddComponent<Camera>();
  for (const CameraCase& c : cases) {
    const std::string label = std::to_string(c.width) + "x" + std::to_string(c.height) + " size " +
                              std::to_string(c.orthographicSize) + " turned " + std::to_string(c.rotation);
    SCOPED_TRACE(label);
    camera->SetPixelSize(c.width, c.height);
    camera->SetOrthographicSize(c.orthographicSize);
    object->GetTransform().SetPosition(c.position);
    object->GetTransform().SetLocalEulerAngles({0, 0, c.rotation});
    const float w = float(c.width);
    const float h = float(c.height);
    const float halfHeight = c.orthographicSize;
    // At 1080x1920 and size 5 this is 5 * 1080 / 1920 = 2.8125 units, while at 1920x1080 the same
    // size gives about 8.89.
    const float halfWidth = c.orthographicSize * w / h;
    // Float error grows with the size of the numbers, so the tolerance does too. The camera at
    // (-40, 120) with size 2 gets 1e-4 * (1 + 40 + 120 + 2), about 0.016.
    const float tolerance = 1e-4f * (1.0f + std::fabs(c.position.x) + std::fabs(c.position.y) + halfHeight);
    // The offset from the screen centre is turned with the camera first and moved to its position
    // second; the other order would swing the camera's position around the origin. The z value is
    // a distance from the camera, so depth 10 seen from z = -10 lands on z = 0.
    const auto expected = [&](Vec2 fromCentre, float z) {
      const Vec2 turned = Rotate(fromCentre, c.rotation);
      return Vec3{c.position.x + turned.x, c.position.y + turned.y, c.position.z + z};
    };

    // At the centre the offset is zero, so rotation cannot matter and only position and depth are
    // tested.
    ExpectNear(camera->ScreenToWorldPoint({w / 2, h / 2, 10}), expected({0, 0}, 10), tolerance, "centre");
    ExpectNear(camera->ScreenToWorldPoint({0, 0, 0}), expected({-halfWidth, -halfHeight}, 0), tolerance, "bottom-left");
    ExpectNear(camera->ScreenToWorldPoint({w, h, 0}), expected({halfWidth, halfHeight}, 0), tolerance, "top-right");
    // Viewport coordinates are fractions of the pixel size: (0.25, 0.75) on 1080x1920 is the pixel
    // (270, 1440). Depth passes through unscaled.
    ExpectNear(camera->ViewportToWorldPoint({0.25f, 0.75f, 3}), camera->ScreenToWorldPoint({0.25f * w, 0.75f * h, 3}),
               tolerance, "viewport");

    // The depths differ so that a lost z would be noticed, and the last point lies off the screen
    // to show that the conversions do not clamp.
    for (const Vec3 screen : {Vec3{0, 0, 0}, Vec3{w, 0, 1}, Vec3{w * 0.3f, h * 0.9f, 10}, Vec3{-50, h + 70, 2}}) {
      // This local hides the fixture's world for the rest of the loop body.
      const Vec3 world = camera->ScreenToWorldPoint(screen);
      // The tolerance here is in pixels, whereas the viewport check below compares fractions of
      // the screen and so needs a much tighter one.
      ExpectNear(camera->WorldToScreenPoint(world), screen, 1e-2f, "screen round trip");
      const Vec3 viewport = camera->WorldToViewportPoint(world);
      ExpectNear(viewport, {screen.x / w, screen.y / h, screen.z}, 1e-4f, "viewport of the same point");
    }
  }
}

TEST_F(RenderTest, CameraDefaultsMatchThePortraitDesign) {
  Camera* camera = world.CreateObject("Camera")->AddComponent<Camera>();
  EXPECT_EQ(camera->PixelWidth(), 1080);
  EXPECT_EQ(camera->PixelHeight(), 1920);
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5.0f);
  // 10 world units over 1920 pixels: the right edge is 540 pixels from the centre.
  ExpectNear(camera->ScreenToWorldPoint({1080, 960, 0}), {2.8125f, 0, 0}, 1e-6f, "right edge");
  // A point 5 units up is exactly the half height, so it maps to the top row, y = 1920, with x in
  // the middle of 1080.
  ExpectNear(camera->WorldToScreenPoint({0, 5, 0}), {540, 1920, 0}, 1e-3f, "top centre");

  // Each bad call must log one line and leave the earlier setting in place, so the defaults
  // checked above are expected again.
  LogCapture log;
  camera->SetPixelSize(0, 100);
  camera->SetOrthographicSize(0.0f);
  EXPECT_EQ(log.LineCount(), 2);
  EXPECT_EQ(camera->PixelWidth(), 1080);
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5.0f);
}

// Removes one condition at a time: no camera, no tag, component disabled, object inactive. Two
// tagged cameras show that the earlier one wins and that the later one takes over when the first
// drops out.
TEST_F(RenderTest, MainCameraIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
  EXPECT_EQ(Camera::Main(world), nullptr);
  GameObject* untagged = world.CreateObject("Untagged");
  untagged->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(world), nullptr);

  GameObject* first = world.CreateObject("First");
  first->SetTag(kMainCameraTag);
  Camera* firstCamera = first->AddComponent<Camera>();
  GameObject* second = world.CreateObject("Second");
  second->SetTag(kMainCameraTag);
  Camera* secondCamera = second->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(world), firstCamera);

  firstCamera->SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), secondCamera);
  // The component is enabled again first, so the next check depends on the object's active state
  // alone.
  firstCamera->SetEnabled(true);
  first->SetActive(false);
  EXPECT_EQ(Camera::Main(world), secondCamera);
  second->SetActive(false);
  EXPECT_EQ(Camera::Main(world), nullptr);
}

// One sprite placement and the box it should produce.
struct BoundsCase {
  const char* name;
  Sprite sprite;
  bool flipX;
  bool flipY;
  Vec3 position;
  Vec3 scale;
  float rotation;
  // World-space box aligned to the axes: lower-left corner first, then width and height.
  Rect expected;
};

TEST_F(RenderTest, SpriteBoundsFollowPivotFlipAndTransform) {
  // Size in world units is pixels divided by pixels per unit, so 200x100 at 100 is 2x1. The pivot
  // is a fraction of that size measured from the lower-left corner, and it is the point that sits
  // on the object's position.
  const Sprite wide{"wide", 200, 100, 100.0f, {0.5f, 0.5f}, {}};
  const Sprite corner{"corner", 200, 100, 100.0f, {0.0f, 0.0f}, {}};
  const Sprite offCentre{"offCentre", 200, 100, 100.0f, {0.25f, 1.0f}, {}};
  const Sprite dense{"dense", 100, 100, 50.0f, {0.5f, 0.5f}, {}};
  const float root2 = std::sqrt(2.0f);
  // Worked cases: scale (2, -1) with the corner pivot at (3, 4) spans x 3 to 7 and y 3 to 4, and
  // the width stays positive. With pivot (0.25, 1) the box runs x -0.5 to 1.5 and y -1 to 0; both
  // flips mirror it to x -1.5 to 0.5 and y 0 to 1. A 2x2 square turned by 45 degrees reaches its
  // half diagonal, the root of 2, on every side.
  const std::vector<BoundsCase> cases = {
      {"centre pivot", wide, false, false, {0, 0, 0}, {1, 1, 1}, 0, {-1, -0.5f, 2, 1}},
      {"corner pivot", corner, false, false, {3, 4, 0}, {1, 1, 1}, 0, {3, 4, 2, 1}},
      {"negative scale mirrors", corner, false, false, {3, 4, 0}, {2, -1, 1}, 0, {3, 3, 4, 1}},
      {"flips mirror about the pivot", offCentre, true, true, {0, 0, 0}, {1, 1, 1}, 0, {-1.5f, 0, 2, 1}},
      {"pixels per unit", dense, false, false, {1, 1, 0}, {1, 1, 1}, 0, {0, 0, 2, 2}},
      {"rotation widens the box",
       dense,
       false,
       false,
       {0, 0, 0},
       {1, 1, 1},
       45,
       {-root2, -root2, 2 * root2, 2 * root2}},
  };
  for (const BoundsCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* object = world.CreateObject(c.name);
    object->GetTransform().SetPosition(c.position);
    object->GetTransform().SetLocalScale(c.scale);
    object->GetTransform().SetLocalEulerAngles({0, 0, c.rotation});
    SpriteRenderer* renderer = object->AddComponent<SpriteRenderer>(std::make_shared<const Sprite>(c.sprite));
    renderer->SetFlipX(c.flipX);
    renderer->SetFlipY(c.flipY);
    ExpectNear(renderer->Bounds(), c.expected, 1e-5f);
  }
}

// Separates Size(), which ignores the transform, from Bounds(), which includes the parent's scale.
TEST_F(RenderTest, SlicedSizeAndParentScaleChangeBounds) {
  const SpritePtr panel =
      std::make_shared<const Sprite>(Sprite{"panel", 100, 50, 100.0f, {0.5f, 0.5f}, {10, 10, 10, 10}});
  EXPECT_EQ(panel->Size(), (Vec2{1, 0.5f}));
  EXPECT_EQ(panel->Bounds(), (Rect{-0.5f, -0.25f, 1, 0.5f}));

  GameObject* parent = world.CreateObject("Parent");
  parent->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  SpriteRenderer* renderer = world.CreateObject("Panel", &parent->GetTransform())->AddComponent<SpriteRenderer>(panel);
  EXPECT_EQ(renderer->Size(), (Vec2{1, 0.5f}));
  // The parent's scale of 0.5 halves the 1x0.5 sprite to 0.5x0.25, centred on the origin.
  ExpectNear(renderer->Bounds(), {-0.25f, -0.125f, 0.5f, 0.25f}, 1e-6f);

  renderer->SetDrawMode(SpriteDrawMode::Sliced);
  EXPECT_EQ(renderer->Size(), (Vec2{1, 0.5f}));  // starts from the sprite's size
  renderer->SetSize({4, 2});
  // The chosen size replaces the sprite's own before scaling: 4x2 times 0.5 is 2x1.
  ExpectNear(renderer->Bounds(), {-1, -0.5f, 2, 1}, 1e-6f);
  // Back in Simple mode the size set for slicing no longer counts.
  renderer->SetDrawMode(SpriteDrawMode::Simple);
  EXPECT_EQ(renderer->Size(), (Vec2{1, 0.5f}));

  SpriteRenderer* empty = world.CreateObject("Empty")->AddComponent<SpriteRenderer>();
  empty->GetTransform().SetPosition({2, 3, 0});
  // Without a sprite the box has no area but still sits at the object's position.
  EXPECT_EQ(empty->Bounds(), (Rect{2, 3, 0, 0}));
}

// Follows entries through their life in the library: added, found, replaced, refused and removed.
TEST(SpriteLibraryTest, RegistersFindsReplacesAndRefuses) {
  SpriteLibrary library;
  const SpritePtr first = library.Register({"bubble_red", 128, 128, 100.0f, {0.5f, 0.5f}, {}});
  ASSERT_NE(first, nullptr);
  library.Register({"arrow", 32, 64});
  // Shared pointers compare by address, so this proves that the very same sprite comes back and
  // not an equal copy.
  EXPECT_EQ(library.Find("bubble_red"), first);
  EXPECT_EQ(library.Find("bubble_blue"), nullptr);
  // Names come back sorted, not in the order of registration.
  EXPECT_EQ(library.Names(), (std::vector<std::string>{"arrow", "bubble_red"}));

  // Registering a name again swaps the entry and adds none, so the count stays at 2.
  const SpritePtr second = library.Register({"bubble_red", 256, 256});
  EXPECT_EQ(library.Find("bubble_red"), second);
  EXPECT_EQ(first->pixelWidth, 128);  // holders of the old sprite keep it
  EXPECT_EQ(library.Count(), 2);

  // A refused sprite gives null, logs one line and is not stored.
  LogCapture log;
  EXPECT_EQ(library.Register({"", 10, 10}), nullptr);
  EXPECT_EQ(library.Register({"flat", 10, 0}), nullptr);
  EXPECT_EQ(library.Register({"noUnits", 10, 10, 0.0f}), nullptr);
  EXPECT_EQ(log.LineCount(), 3);
  EXPECT_FALSE(library.Contains("flat"));
  // The result tells whether there was anything to remove, so a second call gives false.
  EXPECT_TRUE(library.Remove("arrow"));
  EXPECT_FALSE(library.Remove("arrow"));
  EXPECT_EQ(library.Count(), 1);
}

// The sort key is layer, then order within the layer, then order of creation in the scene.
TEST_F(RenderTest, DrawListKeepsVisibleRenderersInLayerOrderThenSceneOrder) {
  const SpritePtr dot = std::make_shared<const Sprite>(Sprite{"dot", 10, 10});
  const auto add = [&](const char* name, int layer, int order) {
    SpriteRenderer* renderer = world.CreateObject(name)->AddComponent<SpriteRenderer>(dot);
    renderer->SetSortingLayer(layer);
    renderer->SetSortingOrder(order);
    return renderer;
  };
  SpriteRenderer* a = add("a", 0, 0);
  SpriteRenderer* b = add("b", 0, 0);
  SpriteRenderer* c = add("c", 1, -5);
  SpriteRenderer* d = add("d", 0, 2);
  SpriteRenderer* e = add("e", 0, 0);
  // Each renderer from here to the UI one would be drawn but for a single reason, so a missing
  // filter shows up as one extra entry. No frame is stepped, so a destroyed object has to drop out
  // at once.
  add("disabled", 0, 0)->SetEnabled(false);
  add("inactive", 0, 0)->GetGameObject()->SetActive(false);
  add("noSprite", 0, 0)->SetSprite(nullptr);
  add("transparent", 0, 0)->SetColor(Color(1, 1, 1, 0));
  world.Destroy(add("destroyed", 0, 0)->GetGameObject());
  world.CreateTemplate("template")->AddComponent<SpriteRenderer>(dot);
  add("onTheUiLayer", 0, 0)->GetGameObject()->SetLayer(kUiDisplayLayer);  // the UI draws it where a graph hosts it

  using List = std::vector<SpriteRenderer*>;
  // a, b and e tie at layer 0, order 0 and keep their creation order; d follows with order 2. c
  // comes last despite its order of -5, because the layer is compared first.
  EXPECT_EQ(CollectDrawList(world), (List{a, b, e, d, c}));
  b->SetSortingOrder(-1);
  EXPECT_EQ(CollectDrawList(world), (List{b, a, e, d, c}));
  // Nearly transparent still counts as visible; the renderer left out above has an alpha of
  // exactly zero.
  e->SetColor(Color(1, 1, 1, 0.01f));
  // The list starts with stale entries to show that the call replaces the contents and does not
  // append.
  List reused = {c, c, c};
  CollectDrawList(world, reused);
  EXPECT_EQ(reused, (List{b, a, e, d, c}));
}

class ParticleTest : public RenderTest {
 protected:
  // Takes the settings by value, so a test can change its own copy and make a second system
  // without touching the first.
  ParticleSystem* Make(ParticleSettings settings) {
    return world.CreateObject("Effect")->AddComponent<ParticleSystem>(settings);
  }
  // Steps whole frames of 1/60 s, so 57 frames are 0.95 s. Tests stay a few frames clear of each
  // boundary, because rounding could move the exact frame.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Step(1.0 / 60.0);
  }
};

TEST_F(ParticleTest, OneShotEmitsForItsDurationThenWindsDownOverTheLongestLifetime) {
  ParticleSettings settings;
  settings.duration = 1.0f;
  settings.loop = false;
  settings.startLifetime = {0.2f, 0.5f};
  ParticleSystem* effect = Make(settings);
  EXPECT_TRUE(effect->IsPlaying());  // playOnAwake
  Frames(57);
  EXPECT_TRUE(effect->IsEmitting());
  EXPECT_NEAR(effect->Time(), 0.95f, 1e-3f);
  Frames(6);  // 1.05 s
  EXPECT_FALSE(effect->IsEmitting());
  EXPECT_TRUE(effect->IsPlaying());
  Frames(24);  // 1.45 s
  EXPECT_TRUE(effect->IsPlaying());
  Frames(6);  // 1.55 s
  EXPECT_FALSE(effect->IsPlaying());

  // Playing a finished system starts it again from zero; no frame has run since, so the time is
  // compared exactly.
  effect->Play();
  EXPECT_TRUE(effect->IsEmitting());
  EXPECT_EQ(effect->Time(), 0.0f);
}

TEST_F(ParticleTest, StopClearAndDeactivation) {
  ParticleSettings settings;
  settings.duration = 1.0f;
  settings.startLifetime = {0.5f, 0.5f};
  ParticleSystem* looping = Make(settings);
  // 130 frames are about 2.17 s, past two full durations, so the time must have wrapped to stay
  // below 1.
  Frames(130);
  EXPECT_TRUE(looping->IsEmitting());  // a loop starts over
  EXPECT_LT(looping->Time(), 1.0f);

  looping->Stop();
  EXPECT_FALSE(looping->IsEmitting());
  EXPECT_TRUE(looping->IsPlaying());
  // Particles live 0.5 s, or 30 frames; three more make sure the last one is gone.
  Frames(33);
  EXPECT_FALSE(looping->IsPlaying());

  looping->Play();
  looping->Clear();  // clearing does not stop emission
  EXPECT_TRUE(looping->IsPlaying());
  looping->Stop();
  looping->Clear();  // but a stopped system with nothing left stops playing at once
  EXPECT_FALSE(looping->IsPlaying());

  looping->Play();
  // Deactivation ends playback at once, without the wind-down that Stop allows.
  looping->GetGameObject()->SetActive(false);
  EXPECT_FALSE(looping->IsPlaying());
  looping->Play();  // nothing plays on an inactive object
  EXPECT_FALSE(looping->IsPlaying());
  looping->GetGameObject()->SetActive(true);  // playOnAwake plays again on enable
  EXPECT_TRUE(looping->IsPlaying());

  settings.playOnAwake = false;
  ParticleSystem* manual = Make(settings);
  EXPECT_FALSE(manual->IsPlaying());
  manual->Play();
  EXPECT_TRUE(manual->IsPlaying());
}

// Runs two systems side by side that differ only in which clock they follow.
TEST_F(ParticleTest, UnscaledSystemsKeepTimeWhenTheGameIsPaused) {
  ParticleSettings settings;
  ParticleSystem* scaled = Make(settings);
  settings.useUnscaledTime = true;
  ParticleSystem* unscaled = Make(settings);
  engine.SetTimeScale(0.0f);
  Frames(30);
  // With a time scale of zero nothing is ever added, so the comparison can be exact; the other
  // system gathers 30 / 60 = 0.5 s.
  EXPECT_EQ(scaled->Time(), 0.0f);
  EXPECT_NEAR(unscaled->Time(), 0.5f, 1e-4f);
}

}  // namespace
}  // namespace engine
