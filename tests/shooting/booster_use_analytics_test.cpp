// A launched booster bubble is reported as used: one named event per launch, none for a colour shot.

#include <string>
#include <vector>

#include "platform/prefs/prefs_store.h"
#include "services/analytics/analytics_gate.h"
#include "shooting/player_bubbles_fixture.h"
#include "support/analytics_recorder.h"

namespace Popvale::launcher_test {
namespace {

using support::SentEvent;

TEST(BoosterUseAnalytics, EachLaunchedBoosterSendsItsUseEvent) {
  struct Case {
    PurchasableBoosterBubbleType type;
    const char* event;  // nullptr: no booster loaded, a colour shot that sends nothing
  };
  const Case cases[] = {{PurchasableBoosterBubbleType::RainbowBubble, "propuse_Windmill"},
                        {PurchasableBoosterBubbleType::HorizontalBomb, "propuse_HorizontalBomb"},
                        {PurchasableBoosterBubbleType::CircleBomb, "propuse_BigBomb"},
                        {PurchasableBoosterBubbleType::Missile, "propuse_Missile"},
                        {PurchasableBoosterBubbleType::SuperAim, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.type)));
    Launcher l(5);
    engine::Engine& engine = l.harness->GetEngine();
    engine.Prefs().SetInt(AnalyticsGate::kAcceptTermsKey, 1);
    support::RecordingSender sender;
    AnalyticsGate::Instance(engine.GetWorld())->Connect(&sender);
    ASSERT_TRUE(l.Start());
    if (c.event) l.pb().CreatePurchasableBoosterBubble(c.type);
    l.Fire();
    // Nothing more comes of the flight and landing.
    ASSERT_TRUE(l.Settle());
    const std::vector<SentEvent> expected =
        c.event ? std::vector<SentEvent>{{"firebase", c.event, ""}} : std::vector<SentEvent>{};
    std::vector<SentEvent> named;
    for (const SentEvent& e : sender.events) {
      if (e.service != "Sensors") named.push_back(e);
    }
    EXPECT_EQ(named, expected);
    AnalyticsGate::Instance(engine.GetWorld())->Connect(nullptr);
  }
}

}  // namespace
}  // namespace Popvale::launcher_test
