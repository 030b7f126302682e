// The singleton bases, the shoot-permission holder and the sound facade.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/bubbles/booster_bubble.h"
#include "platform/engine/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "game/mono_single.h"
#include "game/play_manager.h"
#include "game/singleton_class.h"
#include "game/sound_player.h"

namespace Popvale {
namespace {

// Checks who answers a singleton lookup as objects and engines come and go, then how writes and
// sound requests reach their listeners. Two bare components stand for the two kinds of lookup: one
// takes no world and may answer null, the other searches a given world and creates what it does
// not find. Tests that need a world build their own engine, and a destroyed object is looked up
// again only after an engine step. The sound tests share static state instead, so they clear the
// record before and after themselves.
class Service : public engine::ComponentOf<Service, SingletonClass<Service>> {
 public:
  static constexpr const char* typeName = "Service";
};

// The lookup takes no world, so engines alive at the same time compete for one answer.
class Keeper : public engine::ComponentOf<Keeper, MonoSingle<Keeper>> {};

TEST(MonoSingle, FirstInstanceWinsAndAGoneInstanceReadsAsNone) {
  engine::Engine engine;
  engine::World& world = engine.GetWorld();
  Keeper* first = world.CreateObject("A")->AddComponent<Keeper>();
  Keeper* second = world.CreateObject("B")->AddComponent<Keeper>();
  EXPECT_EQ(Keeper::Instance(), first);
  // A later instance is kept, not destroyed as a duplicate; it is the successor once the first is
  // gone.
  EXPECT_FALSE(second->IsDestroyed());

  world.Destroy(first->GetGameObject());
  engine.Step();
  EXPECT_EQ(Keeper::Instance(), second) << "the earliest instance still alive takes the place of a gone one";
  world.Destroy(second->GetGameObject());
  engine.Step();
  EXPECT_EQ(Keeper::Instance(), nullptr);
  Keeper* third = world.CreateObject("C")->AddComponent<Keeper>();
  EXPECT_EQ(Keeper::Instance(), third);
}

// An instance of an engine made while an older engine still lives takes over once the older engine is gone.
TEST(MonoSingle, TheInstanceOfAFreshEngineTakesOverWhenTheOldEngineGoes) {
  // Held by pointer so it can be destroyed while the younger engine lives; as a plain local
  // declared first it would go last.
  auto old = std::make_unique<engine::Engine>();
  Keeper* first = old->GetWorld().CreateObject("A")->AddComponent<Keeper>();
  engine::Engine fresh;
  Keeper* made = fresh.GetWorld().CreateObject("B")->AddComponent<Keeper>();
  EXPECT_EQ(Keeper::Instance(), first);
  old.reset();
  EXPECT_EQ(Keeper::Instance(), made);
}

TEST(SingletonClass, FindsAnExistingInstanceOrMakesOnePersistentOne) {
  engine::Engine engine;
  engine::World& world = engine.GetWorld();
  Service* placed = world.CreateObject("Placed")->AddComponent<Service>();
  EXPECT_EQ(Service::Instance(world), placed);
  world.Destroy(placed->GetGameObject());
  engine.Step();

  // The world holds no instance now, so this call has to create one, and the next call must find
  // it again.
  Service* made = Service::Instance(world);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetGameObject()->Name(), "Service");
  EXPECT_EQ(Service::Instance(world), made);
  EXPECT_EQ(world.FindObjectsOfType<Service>().size(), 1u);
}

TEST(PlayManager, EveryWriteReachesTheSubscriberEvenWithoutAChange) {
  engine::Engine engine;
  PlayManager* manager = engine.GetWorld().CreateObject("PlayManager")->AddComponent<PlayManager>();
  EXPECT_TRUE(manager->IsCanShoot());
  std::vector<bool> seen;
  manager->IsCanShootAction = [&](bool value) {
    // The value is stored before the subscriber hears of it.
    EXPECT_EQ(manager->IsCanShoot(), value);
    seen.push_back(value);
  };
  // The flag starts true, so of these three writes only the second changes it, yet three values
  // are expected.
  manager->SetIsCanShoot(true);
  manager->SetIsCanShoot(false);
  manager->SetIsCanShoot(false);
  EXPECT_EQ(seen, (std::vector<bool>{true, false, false}));

  // A subscriber that replaces itself while it runs is not cut short.
  manager->IsCanShootAction = [&](bool) { manager->IsCanShootAction = nullptr; };
  // The handler clears the member it is called through, so the call must not depend on that member
  // staying set.
  manager->SetIsCanShoot(true);
  EXPECT_FALSE(manager->IsCanShootAction);
}

TEST(SoundPlayer, RecordsEveryClipAndCarriesTheBubblesOwnClips) {
  SoundPlayer::ClearRequestedClips();
  std::vector<std::string> played;
  // The device writes to a local vector by reference, so the previous one must be put back before
  // the test ends.
  const SoundPlayer::Device previous =
      SoundPlayer::SetDevice([&](std::string_view clip) { played.emplace_back(clip); });

  SoundPlayer::PlaySoundFx("Bubble");
  BombBubble bomb;
  bomb.PlaySoundFx();
  SoundPlayer::PlaySoundFx("Bubble");

  EXPECT_EQ(SoundPlayer::RequestedClips(), (std::vector<std::string>{"Bubble", "Bomb", "Bubble"}));
  EXPECT_EQ(played, SoundPlayer::RequestedClips());
  EXPECT_EQ(SoundPlayer::CountOf("Bubble"), 2);
  EXPECT_EQ(SoundPlayer::CountOf("Explode"), 0);

  SoundPlayer::SetDevice(previous);
  SoundPlayer::ClearRequestedClips();
}

TEST(SoundPlayer, TheRecordStaysBounded) {
  SoundPlayer::ClearRequestedClips();
  // Ten requests beyond the limit force old entries out; how many remain below the limit is left
  // open.
  for (size_t i = 0; i < SoundPlayer::kMaxRecordedClips + 10; ++i) SoundPlayer::PlaySoundFx("Explode");
  EXPECT_LE(SoundPlayer::RequestedClips().size(), SoundPlayer::kMaxRecordedClips);
  EXPECT_EQ(SoundPlayer::RequestedClips().back(), "Explode");
  SoundPlayer::ClearRequestedClips();
}

}  // namespace
}  // namespace Popvale
