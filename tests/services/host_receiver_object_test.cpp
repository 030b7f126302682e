// The receiver in a running engine: answers handed over in the frame after they arrive, across scene loads, and
// the launch-time routine on the engine's game time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/host/host_class_paths.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "services/host_receiver_object.h"
#include "services/bridge/mivo_bridge_helper.h"
#include "services/host_fixture.h"
#include "services/terms_consent.h"

namespace Popvale {
namespace {

class CountingReporter final : public ILaunchStepReporter {
 public:
  void OnLaunchStep(const std::string& launchId, const std::string&, int, int, const std::string&) override {
    ids.push_back(launchId);
  }
  std::vector<std::string> ids;
};

// Requests a scene load from inside a frame, so it runs at the frame's end.
class LoadDuringFrame final : public engine::ComponentOf<LoadDuringFrame> {
 public:
  void Update() override {
    if (scene.empty()) return;
    GetEngine().Scenes().LoadScene(scene);
    scene.clear();
  }
  std::string scene;
};

class HostReceiverInEngine : public testing::HostTest {};

TEST_F(HostReceiverInEngine, AnAnswerDuringASceneLoadIsHandledOnceAfterIt) {
  engine::Engine engine;
  std::vector<int> codes;
  Subscribe(HostMessageReceiver::OnNimboADSEvent,
            [&](const Nimbo::NimboADSResult& result) { codes.push_back(result.code); });
  engine.Scenes().Register("first", [](engine::Engine&) {});
  engine.Scenes().Register("second", [&](engine::Engine&) {
    HostMessageReceiver::java_NimboADSMessage(R"({"code":36,"msg":"","data":""})");
  });
  engine.Scenes().LoadScene("first");
  engine.Step();
  engine.Prefs().SetInt(kAcceptTermsPreference, 1);
  MivoBridgeHelper bridge;
  CountingReporter reporter;
  engine::GameObject* object = engine.GetWorld().CreateObject("HostReceiver");
  HostReceiverObject* receiver = object->AddComponent<HostReceiverObject>();
  receiver->Configure(&bridge, &reporter);
  engine.Step();
  EXPECT_EQ(reporter.ids, std::vector<std::string>{"0"});

  engine.GetWorld().CreateObject("Loader")->AddComponent<LoadDuringFrame>()->scene = "second";
  engine.Step();  // the load at the frame's end: the answer arrives after this frame's handling
  EXPECT_TRUE(codes.empty());
  engine.Step();
  EXPECT_EQ(codes, std::vector<int>{36});
  EXPECT_FALSE(object->IsDestroyed());
  for (int frame = 0; frame < 10; ++frame) engine.Step();
  EXPECT_EQ(codes, std::vector<int>{36});

  // The routine runs on the engine's game time: the mark of one minute.
  while (engine.GetTime().time < 61.0) engine.Step();
  EXPECT_EQ(reporter.ids, (std::vector<std::string>{"0", "1"}));
}

// The login and the bridge's start wait for the terms: nothing is asked of the host before the player accepts them,
// and accepting starts them in the next frame, once.
TEST_F(HostReceiverInEngine, HostServicesStartOnlyOnceTheTermsAreAccepted) {
  engine::Engine engine;
  engine.Scenes().Register("first", [](engine::Engine&) {});
  engine.Scenes().LoadScene("first");
  engine.Step();
  MivoBridgeHelper bridge;
  HostReceiverObject* receiver = engine.GetWorld().CreateObject("HostReceiver")->AddComponent<HostReceiverObject>();
  receiver->Configure(&bridge, nullptr);
  const auto logins = [this] {
    int count = 0;
    for (const auto& call : Host().Calls()) count += call.method == "doQuickLogin";
    return count;
  };
  for (int frame = 0; frame < 5; ++frame) engine.Step();
  EXPECT_FALSE(receiver->ServicesStarted());
  EXPECT_EQ(logins(), 0);
  EXPECT_TRUE(Host().Calls().empty()) << "the host was called before the terms were accepted";

  engine.Prefs().SetInt(kAcceptTermsPreference, 1);
  engine.Step();
  EXPECT_TRUE(receiver->ServicesStarted());
  EXPECT_EQ(logins(), 1);
  for (int frame = 0; frame < 5; ++frame) engine.Step();
  EXPECT_EQ(logins(), 1);
  EXPECT_TRUE(bridge.HasToken()) << "the login answer reached the bridge";
}

}  // namespace
}  // namespace Popvale
