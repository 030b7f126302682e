// The throw of a dropped bubble, and a pooled bubble coming back at rest.

#include "board/bubbles/falling.h"
#include "board/config/gameplay_constants.h"
#include "platform/engine/engine.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "rules/rules_fixture.h"

namespace Popvale::rules_test {
namespace {

using FallingTest = RulesTest;

TEST_F(FallingTest, AFallThrowsTheBubbleUnderFourfoldGravityAndAReusedBubbleComesBackAtRest) {
  Play(kMatchBoard);
  Bubble* bubble = NewBubble(ColorBubbleType::Red);
  engine::GameObject* object = bubble->GetGameObject();
  Falling* falling = object->GetComponent<Falling>();
  ASSERT_NE(falling, nullptr);
  ASSERT_NE(falling->body, nullptr);
  EXPECT_EQ(falling->body->BodyType(), engine::RigidbodyType2D::Kinematic);

  falling->Fall();
  const engine::Vec2 thrown = falling->body->Velocity();
  EXPECT_TRUE(falling->falling);
  EXPECT_FALSE(falling->circleCollider->Enabled());
  EXPECT_GE(std::abs(thrown.x), GameplayConstants::FallingMinXForce);
  EXPECT_LE(std::abs(thrown.x), GameplayConstants::FallingMaxXForce);
  EXPECT_GE(thrown.y, GameplayConstants::FallingMinYForce);
  EXPECT_LE(thrown.y, GameplayConstants::FallingMaxYForce);

  engine::Engine& engine = Harness().GetEngine();
  falling->FixedUpdate();
  const engine::Vec2 pull = engine.Physics().Gravity() * (engine.GetTime().fixedDeltaTime * 4.0f);
  EXPECT_NEAR(falling->body->Velocity().x, thrown.x + pull.x, 1e-5f);
  EXPECT_NEAR(falling->body->Velocity().y, thrown.y + pull.y, 1e-5f);

  // Half a second in, the fade has begun.
  Step(FramesFor(0.5));
  EXPECT_LT(falling->spriteRenderer->GetColor().a, 1.0f);

  // Back to the pool and out again: no fall, no speed, opaque, collider on, and it stays where it is put.
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_FALSE(falling->falling);
  EXPECT_EQ(falling->body->Velocity(), (engine::Vec2{0.0f, 0.0f}));
  EXPECT_EQ(falling->spriteRenderer->GetColor().a, 1.0f);
  EXPECT_TRUE(falling->circleCollider->Enabled());
  const engine::Vec3 placed = object->GetTransform().Position();
  Step(FramesFor(2.5));
  EXPECT_EQ(object->GetTransform().Position(), placed);
  EXPECT_EQ(falling->spriteRenderer->GetColor().a, 1.0f) << "the old fade must not reach the new life";
  EXPECT_TRUE(object->ActiveInHierarchy()) << "the old fall's return to the pool must not either";
}

// Same seed, same throw: the draw goes through the engine's random source.
TEST_F(FallingTest, TheThrowIsDrawnFromTheEnginesRandomSource) {
  Play(kMatchBoard);
  Falling* falling = NewBubble(ColorBubbleType::Red)->GetGameObject()->GetComponent<Falling>();
  engine::Random& random = Harness().GetEngine().GetRandom();
  random.SetSeed(99);
  falling->Fall();
  const engine::Vec2 first = falling->body->Velocity();
  random.SetSeed(99);
  falling->Fall();
  EXPECT_EQ(falling->body->Velocity(), first);
}

}  // namespace
}  // namespace Popvale::rules_test
