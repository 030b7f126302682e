// Circle colliders, overlap queries, layer masks and bodies moved in the fixed step.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/world.h"

namespace engine {
namespace {

// GoogleTest builds a new fixture object for each test, so every test here starts with its own
// engine and an empty world, and colliders left by one test cannot answer the queries of another.
class PhysicsTest : public ::testing::Test {
 protected:
  Engine engine;
  // Members are initialised in declaration order, and both references are taken from calls on the
  // engine, so it has to stay declared above them.
  World& world = engine.GetWorld();
  PhysicsWorld& physics = engine.Physics();

  // The position is given in world space even when a parent is passed. In the shape test a ball
  // placed at (1, 2) under a rotated, scaled parent at (1, 2) sits exactly on the parent instead
  // of being offset from it.
  CircleCollider2D* Ball(const char* name, Vec2 position, float radius, Transform* parent = nullptr) {
    GameObject* object = world.CreateObject(name, parent);
    object->GetTransform().SetPosition(Vec3(position));
    return object->AddComponent<CircleCollider2D>(radius);
  }
};

using Colliders = std::vector<CircleCollider2D*>;

TEST_F(PhysicsTest, PointQueryFindsOnlyEnabledActiveCollidersOnMaskedLayers) {
  GameObject* board = world.CreateObject("Board");
  CircleCollider2D* ball = Ball("Ball", {0, 0}, 1.0f, &board->GetTransform());
  // The layer changes after the collider was added, so the masked queries below hold only if the
  // object's layer at query time counts, not the one it had when the collider was created.
  ball->GetGameObject()->SetLayer(8);
  EXPECT_EQ(physics.OverlapPoint({0.5f, 0.5f}), ball);
  EXPECT_EQ(physics.OverlapPoint({0.5f, 0.5f}, LayerMask::FromLayers({8})), ball);
  EXPECT_EQ(physics.OverlapPoint({0.5f, 0.5f}, LayerMask::FromLayers({0, 5})), nullptr);
  EXPECT_EQ(physics.OverlapPoint({0.5f, 0.5f}, LayerMask::None()), nullptr);
  EXPECT_EQ(physics.OverlapPoint({1.0f, 1.0f}), nullptr);  // inside the bounding box, outside the circle

  ball->SetEnabled(false);
  EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
  ball->SetEnabled(true);
  EXPECT_EQ(physics.OverlapPoint({0, 0}), ball);

  board->SetActive(false);  // a parent's activation hides its children's colliders
  EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
  board->SetActive(true);
  EXPECT_EQ(physics.OverlapPoint({0, 0}), ball);

  // The checks come after a full engine step, so they promise nothing about queries made between
  // Destroy and the end of that step. Destroying the parent must take the child's collider along,
  // which the count of 0 confirms.
  world.Destroy(board);
  engine.Step();
  EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
  EXPECT_EQ(physics.ColliderCount(), 0);
}

TEST_F(PhysicsTest, TemplateCollidersAreNeverFoundButTheirCopiesAre) {
  GameObject* bubble = world.CreateTemplate("Bubble");
  bubble->AddComponent<CircleCollider2D>(0.5f)->SetOffset({0.25f, 0});
  // This is where the template's circle would have its centre if it took part in queries, so a
  // miss cannot be blamed on distance.
  EXPECT_EQ(physics.OverlapPoint({0.25f, 0}), nullptr);

  GameObject* copy = world.Instantiate(*bubble, Vec3{3, 0, 0});
  CircleCollider2D* copied = copy->GetComponent<CircleCollider2D>();
  // The copy stands at x = 3 and inherits the offset 0.25, so 3.25 is its centre. The count of 1
  // further down then shows that the template itself is not counted.
  EXPECT_EQ(physics.OverlapPoint({3.25f, 0}), copied);
  EXPECT_EQ(copied->Offset(), (Vec2{0.25f, 0}));
  EXPECT_EQ(physics.ColliderCount(), 1);
}

TEST_F(PhysicsTest, NearestCentreWinsAndEqualDistancesGoToTheEarliestEnabled) {
  CircleCollider2D* left = Ball("Left", {-0.5f, 0}, 1.0f);
  CircleCollider2D* right = Ball("Right", {0.5f, 0}, 1.0f);
  // Big's centre is far away but its radius reaches past the origin, so it contains most of the
  // points queried here and loses on distance alone. At (0.4, 0) Right is 0.1 away, Left 0.9 and
  // Big about 3.03, and all three contain the point.
  CircleCollider2D* big = Ball("Big", {0, 3}, 4.0f);

  EXPECT_EQ(physics.OverlapPoint({0.4f, 0}), right);
  EXPECT_EQ(physics.OverlapPoint({-0.4f, 0}), left);
  // Big wins here because the small circles drop out: their centres are about 2.06 away, beyond
  // their radius of 1.
  EXPECT_EQ(physics.OverlapPoint({0, 2}), big);
  EXPECT_EQ(physics.OverlapPoint({0, 0}), left);  // equally near: Left was enabled first
  EXPECT_EQ(physics.OverlapPointAll({0, 0}), (Colliders{left, right, big}));

  left->SetEnabled(false);
  left->SetEnabled(true);  // re-enabling makes it the latest
  EXPECT_EQ(physics.OverlapPoint({0, 0}), right);
  // Left and Right are both 0.5 from the origin, so the list uses the same tie rule as the single
  // query, and Big at distance 3 stays last whatever the enabling order.
  EXPECT_EQ(physics.OverlapPointAll({0, 0}), (Colliders{right, left, big}));
  EXPECT_EQ(physics.OverlapPointAll({10, 10}), Colliders{});
}

TEST_F(PhysicsTest, WorldShapeFollowsOffsetRotationAndLargestLossyScale) {
  GameObject* parent = world.CreateObject("Parent");
  parent->GetTransform().SetPosition({1, 2, 0});
  parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
  // The two axes differ in size and one is mirrored, so a radius that used only x, or kept the
  // sign of y, would give a wrong result below.
  parent->GetTransform().SetLocalScale({2, -3, 1});
  CircleCollider2D* ball = Ball("Ball", {1, 2}, 0.5f, &parent->GetTransform());
  ball->SetOffset({1, 0});

  // The offset (1, 0) is scaled by 2 and turned a quarter: the centre is 2 above the parent.
  const Vec2 centre = ball->WorldCenter();
  EXPECT_NEAR(centre.x, 1.0f, 1e-5f);
  EXPECT_NEAR(centre.y, 4.0f, 1e-5f);
  EXPECT_FLOAT_EQ(ball->WorldRadius(), 1.5f);  // 0.5 times the larger of |2| and |-3|
  // The rim is at y = 4 + 1.5 = 5.5, so 5.45 is inside and 5.55 outside. A shape stretched along
  // each axis would reach only 0.5 * 2 = 1 upwards, because the quarter turn points the parent's x
  // axis up. This hit therefore shows that the collider stays round.
  EXPECT_EQ(physics.OverlapPoint({1, 5.45f}), ball);
  EXPECT_EQ(physics.OverlapPoint({2.45f, 4}), ball);
  EXPECT_EQ(physics.OverlapPoint({1, 5.55f}), nullptr);
  EXPECT_EQ(physics.OverlapPoint({1, 2}), nullptr);  // the un-offset position is outside

  // Moving the parent moves the shape with no re-registration.
  parent->GetTransform().SetPosition({-10, 0, 0});
  // The child sits at the parent's origin, so only the turned and scaled offset remains: (-10, 0)
  // plus (0, 2).
  EXPECT_EQ(physics.OverlapPoint({-10, 2}), ball);
}

TEST_F(PhysicsTest, RimsAreInclusive) {
  CircleCollider2D* ball = Ball("Ball", {0, 0}, 1.0f);
  // Far mirrors Ball around x = 2.5. A circle of radius 1.5 there touches both rims, at x = 1 and
  // x = 4, with equal centre distances, so Ball is returned because it was enabled first. With
  // radius 1.49 both sides have a gap of 0.01 and nothing is found.
  Ball("Far", {5, 0}, 1.0f);
  EXPECT_EQ(physics.OverlapPoint({1, 0}), ball);
  EXPECT_EQ(physics.OverlapPoint({1.001f, 0}), nullptr);
  // Circles that just touch overlap; a gap does not.
  EXPECT_EQ(physics.OverlapCircle({2.5f, 0}, 1.5f), ball);
  EXPECT_EQ(physics.OverlapCircle({2.5f, 0}, 1.49f), nullptr);
  EXPECT_EQ(physics.OverlapCircle({1.0f, 0}, -3.0f), ball);  // a negative radius is a point query
}

TEST_F(PhysicsTest, CircleQueriesSortByDistanceAndHonourMaskAndTriggers) {
  CircleCollider2D* a = Ball("A", {0, 0}, 0.5f);
  CircleCollider2D* b = Ball("B", {2, 0}, 0.5f);
  CircleCollider2D* c = Ball("C", {4, 0}, 0.5f);
  b->GetGameObject()->SetLayer(LayerNames::kUI);
  c->SetIsTrigger(true);

  // The reach is 1 + 0.5 = 1.5 from centre to centre. B is 0.9 away and C 1.1, so both overlap,
  // while A at 2.9 does not.
  EXPECT_EQ(physics.OverlapCircle({2.9f, 0}, 1.0f), b);
  EXPECT_EQ(physics.OverlapCircleAll({2.9f, 0}, 1.0f), (Colliders{b, c}));
  // The distances are 0.1 for B, 1.9 for A and 2.1 for C, so the expected order differs from the
  // creation order and a list that was not sorted would fail.
  EXPECT_EQ(physics.OverlapCircleAll({1.9f, 0}, 10.0f), (Colliders{b, a, c}));
  EXPECT_EQ(physics.OverlapCircleAll({1.9f, 0}, 10.0f, LayerMask::FromNames({"Default"})), (Colliders{a, c}));

  // The switch belongs to the physics world and not to one query, so it removes C from circle and
  // point queries alike. The point (4, 0) is C's own centre.
  physics.SetQueriesHitTriggers(false);
  EXPECT_EQ(physics.OverlapCircleAll({1.9f, 0}, 10.0f), (Colliders{b, a}));
  EXPECT_EQ(physics.OverlapPoint({4, 0}), nullptr);
}

TEST(LayerMaskTest, MasksAndNames) {
  EXPECT_TRUE(LayerMask::All().Contains(0));
  EXPECT_TRUE(LayerMask::All().Contains(31));
  EXPECT_FALSE(LayerMask::All().Contains(32));
  EXPECT_FALSE(LayerMask::All().Contains(-1));
  EXPECT_FALSE(LayerMask{}.Contains(0));
  EXPECT_EQ(LayerMask::FromLayers({0, 31}).bits, 0x80000001u);
  EXPECT_EQ(LayerNames::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerNames::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerNames::NameToLayer("Nowhere"), -1);
  EXPECT_EQ(LayerNames::NameToLayer(""), -1);

  // Nothing in this test takes the registration back. Registering the same pair again has to
  // succeed, or running the test twice in one process would fail here.
  ASSERT_TRUE(LayerNames::Register(9, "LayerMaskTestBubbles"));
  EXPECT_TRUE(LayerNames::Register(9, "LayerMaskTestBubbles"));  // the same name again is fine
  EXPECT_EQ(LayerNames::NameToLayer("LayerMaskTestBubbles"), 9);
  EXPECT_EQ(LayerNames::LayerToName(9), "LayerMaskTestBubbles");
  EXPECT_EQ(LayerMask::FromNames({"UI", "LayerMaskTestBubbles"}).bits, (1u << 5) | (1u << 9));

  LogCapture log;
  // Bad entries are skipped and the good ones still count, so the result is a usable mask and not
  // an empty one.
  EXPECT_EQ(LayerMask::FromLayers({3, 32, -1}).bits, 1u << 3);
  EXPECT_EQ(LayerMask::FromNames({"Default", "Nowhere"}).bits, 1u);
  EXPECT_FALSE(LayerNames::Register(5, "Overlay"));                // UI is fixed
  EXPECT_FALSE(LayerNames::Register(10, "LayerMaskTestBubbles"));  // the name is taken
  EXPECT_FALSE(LayerNames::Register(32, "Beyond"));
  EXPECT_FALSE(LayerNames::Register(11, ""));
  // The lines add up to one per bad item: two for layers 32 and -1, one for the unknown name, and
  // four for the refused registrations.
  EXPECT_EQ(log.LineCount(), 7);
  EXPECT_EQ(LayerNames::LayerToName(5), "UI");
  EXPECT_EQ(LayerNames::LayerToName(10), "");
}

// Counts the engine's fixed steps.
class FixedStepCounter : public ComponentOf<FixedStepCounter> {
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

TEST_F(PhysicsTest, BodiesMoveOnlyInFixedStepsBySemiImplicitEuler) {
  FixedStepCounter* counter = world.CreateObject("Counter")->AddComponent<FixedStepCounter>();
  // All bodies start at (0, 10) without a parent, so the expected positions below can share one
  // formula and differ only in type, velocity or gravity scale.
  const auto body = [&](const char* name, RigidbodyType2D type, Vec2 velocity) {
    GameObject* object = world.CreateObject(name);
    object->GetTransform().SetPosition({0, 10, 0});
    Rigidbody2D* rigidbody = object->AddComponent<Rigidbody2D>(type);
    rigidbody->SetVelocity(velocity);
    return rigidbody;
  };
  Rigidbody2D* falling = body("Falling", RigidbodyType2D::Dynamic, {1, 0});
  Rigidbody2D* floaty = body("Floaty", RigidbodyType2D::Dynamic, {0, 0});
  floaty->SetGravityScale(0.5f);
  Rigidbody2D* kinematic = body("Kinematic", RigidbodyType2D::Kinematic, {0, -2});
  // The velocity is given on purpose: a static body must ignore it, and the loop expects both the
  // position to stay and the velocity to read back as zero.
  Rigidbody2D* fixed = body("Static", RigidbodyType2D::Static, {0, -2});
  Rigidbody2D* unsimulated = body("Unsimulated", RigidbodyType2D::Dynamic, {0, 0});
  unsimulated->SetSimulated(false);
  Rigidbody2D* hidden = body("Hidden", RigidbodyType2D::Dynamic, {0, 0});
  hidden->GetGameObject()->SetActive(false);

  const float dt = engine.GetTime().fixedDeltaTime;
  const float g = -9.81f;
  int frames = 0;
  // The checkpoints cover uneven pacing: after 1 frame no fixed step has run, after 2 there is
  // one, after 3 two, and frame 61 adds none to the 50 reached at frame 60.
  for (const int until : {1, 2, 3, 6, 60, 61, 120}) {
    while (frames < until) {
      engine.Step(1.0 / 60.0);
      ++frames;
    }
    // 1/60 s frames owe floor(frames / 60 / 0.02) fixed steps: (5 * frames) / 6 exactly.
    const int k = (5 * frames) / 6;
    SCOPED_TRACE("after " + std::to_string(frames) + " frames, " + std::to_string(k) + " fixed steps");
    // The expectations below are all computed from k, so the test stops here if the number of
    // steps is different.
    ASSERT_EQ(counter->steps, k);
    // Semi-implicit Euler: v_k = g k dt and y_k = y_0 + g dt^2 k (k + 1) / 2.
    const float drop = g * dt * dt * float(k) * float(k + 1) / 2.0f;
    EXPECT_NEAR(falling->Position().x, float(k) * dt, 1e-4f);
    EXPECT_NEAR(falling->Position().y, 10.0f + drop, 1e-3f);
    EXPECT_NEAR(falling->Velocity().y, g * dt * float(k), 1e-4f);
    EXPECT_NEAR(floaty->Position().y, 10.0f + 0.5f * drop, 1e-3f);
    EXPECT_NEAR(kinematic->Position().y, 10.0f - 2.0f * dt * float(k), 1e-4f);
    EXPECT_EQ(fixed->Position(), (Vec2{0, 10}));
    EXPECT_EQ(fixed->Velocity(), (Vec2{0, 0}));
    EXPECT_EQ(unsimulated->Position(), (Vec2{0, 10}));
    EXPECT_EQ(hidden->Position(), (Vec2{0, 10}));
  }
}

TEST_F(PhysicsTest, SettingsChangedWhileRegisteredTakeEffectInTheNextStep) {
  Rigidbody2D* body = world.CreateObject("Body")->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
  struct Change {
    const char* what;
    void (*apply)(Rigidbody2D&);
    float dy;  // the y moved by one 0.1 s step after the change
  };
  // The rows build on each other, because one body goes through all of them in order. "Simulated
  // again" moves by 1.0 only because the velocity of 10 from the second row survived, so
  // reordering or removing rows changes the expected values.
  const Change changes[] = {
      {"at rest", [](Rigidbody2D&) {}, 0.0f},
      {"given a velocity",
       [](Rigidbody2D& b) {
         b.SetVelocity({0, 10});
       },
       1.0f},
      {"no longer simulated", [](Rigidbody2D& b) { b.SetSimulated(false); }, 0.0f},
      {"simulated again", [](Rigidbody2D& b) { b.SetSimulated(true); }, 1.0f},
      {"made static", [](Rigidbody2D& b) { b.SetBodyType(RigidbodyType2D::Static); }, 0.0f},
      {"kinematic again, velocity cleared", [](Rigidbody2D& b) { b.SetBodyType(RigidbodyType2D::Kinematic); }, 0.0f},
      {"stopped after moving",
       [](Rigidbody2D& b) {
         b.SetVelocity({0, 10});
         b.SetVelocity({0, 0});
       },
       0.0f},
      {"disabled and enabled",
       [](Rigidbody2D& b) {
         b.SetEnabled(false);
         // The velocity is set while the body is disabled and must still count once it is enabled:
         // -5 * 0.1 = -0.5.
         b.SetVelocity({0, -5});
         b.SetEnabled(true);
       },
       -0.5f},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply(*body);
    const float before = body->Position().y;
    // Stepping physics directly runs exactly one step of 0.1 s, with no frame time accumulated by
    // the engine in between.
    physics.Step(0.1f);
    EXPECT_NEAR(body->Position().y - before, change.dy, 1e-5f);
  }
  body->SetBodyType(RigidbodyType2D::Dynamic);
  // The last row left a velocity of -5, which must be cleared so that the result is gravity alone:
  // -9.81 * 0.1.
  body->SetVelocity({0, 0});
  physics.Step(0.1f);
  EXPECT_NEAR(body->Velocity().y, -0.981f, 1e-5f);
}

TEST_F(PhysicsTest, BodiesUnderAParentMoveInWorldSpace) {
  GameObject* parent = world.CreateObject("Parent");
  parent->GetTransform().SetPosition({5, 0, 0});
  parent->GetTransform().SetLocalScale({2, 2, 1});
  GameObject* child = world.CreateObject("Child", &parent->GetTransform());
  Rigidbody2D* body = child->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
  body->SetVelocity({0, 50});  // world units per second, whatever the parent's scale
  physics.Step(0.02f);
  EXPECT_NEAR(body->Position().x, 5.0f, 1e-5f);
  EXPECT_NEAR(body->Position().y, 1.0f, 1e-5f);
  // The body moved 50 * 0.02 = 1 world unit, which is half a unit in the space of a parent scaled
  // by 2.
  EXPECT_NEAR(child->GetTransform().LocalPosition().y, 0.5f, 1e-5f);

  physics.Step(0.0f);
  // Zero and negative steps must do nothing. At this velocity a step of -1 that was carried out
  // would move the body 50 units down.
  physics.Step(-1.0f);
  EXPECT_NEAR(body->Position().y, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
