// Frame signatures and the region that differs between two frames; the signatures of a scene and a UI draw list;
// what the engine says is due.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/frame_diff.h"
#include "platform/render/scene_signature.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/routine/routine.h"
#include "platform/routine/routine_handle.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_signature.h"

namespace engine {
namespace {

struct Item {
  PixelBox box;
  uint64_t look;
};

FrameSignature Signature(const std::vector<Item>& items) {
  FrameSignature signature;
  for (const Item& item : items) signature.Add(item.box, item.look);
  return signature;
}

TEST(FrameDiffTest, TheRegionCoversWhatAppearedVanishedChangedOrSwappedPlaces) {
  const PixelBox a = {0, 0, 10, 10}, b = {5, 5, 20, 20}, c = {100, 100, 110, 110}, far = {200, 0, 210, 10};
  const struct {
    const char* name;
    std::vector<Item> before;
    std::vector<Item> after;
    PixelBox region;
  } cases[] = {
      {"nothing changed", {{a, 1}, {b, 2}, {c, 3}}, {{a, 1}, {b, 2}, {c, 3}}, {}},
      {"both empty", {}, {}, {}},
      {"moved: old and new place", {{a, 1}, {c, 3}}, {{a, 1}, {far, 3}}, {100, 0, 210, 110}},
      {"recoloured in place", {{a, 1}, {c, 3}}, {{a, 1}, {c, 4}}, c},
      {"appeared", {{a, 1}}, {{a, 1}, {c, 3}}, c},
      {"vanished", {{a, 1}, {c, 3}}, {{a, 1}}, c},
      {"one of three equal items gone", {{c, 3}, {c, 3}, {c, 3}}, {{c, 3}, {c, 3}}, c},
      {"equal items keep matching one to one", {{c, 3}, {a, 1}, {c, 3}}, {{c, 3}, {a, 1}, {c, 3}}, {}},
      // a and b overlap: drawn the other way round, the overlap changes; it lies inside the one now drawn later.
      {"two swapped in the drawing order", {{a, 1}, {b, 2}, {c, 3}}, {{b, 2}, {a, 1}, {c, 3}}, a},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PixelBox region = ChangedRegion(Signature(c.before), Signature(c.after));
    EXPECT_EQ(region, c.region) << region.x0 << "," << region.y0 << " " << region.x1 << "," << region.y1;
  }
}

TEST(FrameDiffTest, PixelBoxesRoundOutwardAndRefuseNonsense) {
  EXPECT_EQ(PixelBox::Around(1.5f, 2.25f, 3.5f, 4.0f, 0), (PixelBox{1, 2, 4, 4}));
  EXPECT_EQ(PixelBox::Around(1.5f, 2.25f, 3.5f, 4.0f, 2), (PixelBox{-1, 0, 6, 6}));
  EXPECT_TRUE(PixelBox::Around(0.0f, 0.0f, 1e30f, 1.0f, 0).Empty());
  EXPECT_TRUE(PixelBox::Around(0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f, 0).Empty());
  EXPECT_EQ((PixelBox{0, 0, 10, 10}).Within({5, -5, 20, 5}), (PixelBox{5, 0, 10, 5}));
  EXPECT_TRUE((PixelBox{0, 0, 10, 10}).Within({20, 20, 30, 30}).Empty());
}

// A 216 x 384 area whose camera shows 19.2 units of height: one unit is 20 px, world (0, 0) at (108, 192).
class SceneSignatureTest : public ::testing::Test {
 protected:
  static constexpr Rect kArea = {0, 0, 216, 384};

  void SetUp() override {
    GameObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->SetTag(kMainCameraTag);
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    cameraObject->AddComponent<Camera>()->SetOrthographicSize(9.6f);
    bubble = world.CreateObject("Bubble")->AddComponent<SpriteRenderer>(sprite);
  }
  FrameSignature Describe() {
    FrameSignature signature;
    AddSceneSignature(world, kArea, signature, scratch);
    return signature;
  }

  Engine engine;
  World& world = engine.GetWorld();
  SpritePtr sprite = std::make_shared<const Sprite>("Red", 100, 100);  // 1 x 1 unit: 20 px
  SpriteRenderer* bubble = nullptr;
  std::vector<SpriteRenderer*> scratch;
};

TEST_F(SceneSignatureTest, ABubbleIsItsScreenBoxAndItsLook) {
  const FrameSignature first = Describe();
  ASSERT_EQ(first.Items().size(), 1u);
  EXPECT_EQ(first.Items()[0].bounds, (PixelBox{96, 180, 120, 204}));  // 98..118 x 182..202, two pixels of margin
  EXPECT_TRUE(ChangedRegion(first, Describe()).Empty());

  // Each of these changes the picture and must show in the region.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"colour",
       [&] {
         bubble->SetColor({1, 0, 0, 0.5f});
       }},
      {"turned",
       [&] {
         bubble->GetTransform().SetEulerAngles({0, 0, 90});
       }},
      {"flipped", [&] { bubble->SetFlipX(true); }},
      {"sorting order", [&] { bubble->SetSortingOrder(3); }},
      {"another picture", [&] { bubble->SetSprite(std::make_shared<const Sprite>("Blue", 100, 100)); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    const FrameSignature before = Describe();
    change();
    EXPECT_EQ(ChangedRegion(before, Describe()), before.Items()[0].bounds);
  }

  const FrameSignature before = Describe();
  bubble->GetTransform().SetPosition({2, 0, 0});  // 40 px to the right
  EXPECT_EQ(ChangedRegion(before, Describe()), (PixelBox{96, 180, 160, 204}));
  bubble->GetTransform().SetPosition({50, 0, 0});  // outside the area: culled as the renderer culls it
  EXPECT_TRUE(Describe().Items().empty());
}

TEST_F(SceneSignatureTest, WithoutAMainCameraNothingIsDrawn) {
  Camera::Main(world)->GetGameObject()->SetActive(false);
  EXPECT_TRUE(Describe().Items().empty());
}

TEST(UiSignatureTest, ItemsAreBoxedThroughTransformViewAndClip) {
  ui::UiDrawItem picture;
  picture.kind = ui::UiDrawItem::Kind::Picture;
  picture.transform.tx = 100;
  picture.transform.ty = 50;
  picture.size = {40, 20};
  picture.picture.sprite = "Panel";
  picture.picture.color = Color::White();
  ui::UiDrawItem text;
  text.kind = ui::UiDrawItem::Kind::Text;
  text.size = {20, 10};
  text.text.text = "Goal reached";
  text.text.fontSize = 10;

  FrameSignature signature;
  ui::AddUiSignature({picture, text}, 0.5f, {10, 0}, signature);
  ASSERT_EQ(signature.Items().size(), 2u);
  EXPECT_EQ(signature.Items()[0].bounds, (PixelBox{58, 23, 82, 37}));  // 60..80 x 25..35 and the margin
  // A text longer than its box may spill past it; its box allows for every byte.
  const PixelBox spill = signature.Items()[1].bounds;
  EXPECT_LE(spill.x0, 10 - 50);
  EXPECT_GE(spill.x1, 10 + 60);

  picture.clip = {90, 40, 20, 100};  // the left half of the picture only
  FrameSignature clipped;
  ui::AddUiSignature({picture}, 0.5f, {10, 0}, clipped);
  ASSERT_EQ(clipped.Items().size(), 1u);
  EXPECT_EQ(clipped.Items()[0].bounds, (PixelBox{58, 23, 66, 37}));

  picture.picture.color.a = 0.0f;  // invisible: drawn by nobody
  FrameSignature hidden;
  ui::AddUiSignature({picture}, 0.5f, {10, 0}, hidden);
  EXPECT_TRUE(hidden.Items().empty());
}

class Waiter : public ComponentOf<Waiter> {};

Routine WaitSeconds(float seconds, bool realtime) {
  if (realtime) {
    co_await WaitForSecondsRealtime{seconds};
  } else {
    co_await WaitForSeconds{seconds};
  }
}

Routine WaitForever() {
  co_await WaitUntil{[] { return false; }};
}

TEST(EngineDueTest, TheEarliestWaitTweensAndConditionsSayWhenAFrameIsNeeded) {
  Engine engine;
  EXPECT_EQ(engine.SecondsUntilDue(), std::numeric_limits<double>::infinity());
  Waiter* waiter = engine.GetWorld().CreateObject("Waiter")->AddComponent<Waiter>();
  engine.Step();
  waiter->StartRoutine(WaitSeconds(2.0f, false));
  waiter->StartRoutine(WaitSeconds(3.0f, true));
  EXPECT_NEAR(engine.SecondsUntilDue(), 2.0, 1e-6);
  engine.SetTimeScale(0.5f);  // game seconds pass at half speed
  EXPECT_NEAR(engine.SecondsUntilDue(), 3.0, 1e-6);
  engine.SetTimeScale(0.0f);  // the game wait never ends; the real one does
  EXPECT_NEAR(engine.SecondsUntilDue(), 3.0, 1e-6);
  engine.SetTimeScale(1.0f);
  engine.Step(0.25);
  EXPECT_NEAR(engine.SecondsUntilDue(), 1.75, 1e-6);

  // A tween with a delay changes nothing yet, but the engine cannot tell when it will.
  GameObject* mover = engine.GetWorld().CreateObject("Mover");
  Tween tween = engine.Tweens().Move(mover, {1, 0, 0}, 1.0f);
  EXPECT_EQ(engine.SecondsUntilDue(), 0.0);
  tween.Kill();
  EXPECT_NEAR(engine.SecondsUntilDue(), 1.75, 1e-6);
  waiter->StartRoutine(WaitForever());  // a condition is looked at every frame
  EXPECT_EQ(engine.SecondsUntilDue(), 0.0);
}

}  // namespace
}  // namespace engine
