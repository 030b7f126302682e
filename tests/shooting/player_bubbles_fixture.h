#pragma once
// What the launcher tests share: a small two-row level of red and blue bubbles (no three of a colour touch, and
// the leaves goal cannot be met, so a level never ends under a test), a harness started on it, and short ways to
// fire, step and read the slots.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "board/bubbles/bubble.h"
#include "board/bubbles/color_bubble.h"
#include "game/sound_player.h"
#include "level/level_harness.h"
#include "level/level_scene.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "shooting/player_bubbles.h"
#include "support/cell_codes.h"

namespace Popvale::launcher_test {

// Row 0 alternates red and blue over 10 columns, row 1 blue and red over 9.
inline std::string TwoColourLevel(int numBubbles, const std::string& candidate = "") {
  std::ostringstream text;
  text << R"({"Number": 1, "Rows": 2, "Columns": 10, "NumBubbles": )" << numBubbles
       << R"(, "Star1Score": 100, "Star2Score": 200, "Star3Score": 300, "Diff": 0, "Y": 0, "ExtObjectInfo": {)"
       << R"("Tiles": "8,2,8,2,8,2,8,2,8,2;2,8,2,8,2,8,2,8,2", "Goals": "0,5", "AvailableColors": "Red,Blue")";
  if (!candidate.empty()) text << R"(, "Candidate": ")" << candidate << '"';
  text << "}}";
  return text.str();
}

struct Launcher {
  explicit Launcher(int numBubbles, bool superLauncher = false, const std::string& candidate = "")
      : harness(std::make_unique<LevelHarness>(
            LevelSceneOptions{.levelText = TwoColourLevel(numBubbles, candidate), .superLauncher = superLauncher})) {
    SoundPlayer::ClearRequestedClips();
  }

  // False (with the reason) when the scene did not come up with a filled launcher.
  ::testing::AssertionResult Start() {
    if (!harness->StartPlay()) return ::testing::AssertionFailure() << "StartPlay failed: " << harness->Scene().error;
    if (!harness->Scene().playerBubbles) return ::testing::AssertionFailure() << "no PlayerBubbles in the scene";
    return ::testing::AssertionSuccess();
  }

  PlayerBubbles& pb() { return *harness->Scene().playerBubbles; }
  engine::Vec3 P() const { return harness->Scene().primaryPivot->Position(); }
  engine::Vec3 S() const { return harness->Scene().secondaryPivot->Position(); }
  engine::Vec3 T() const { return harness->Scene().thirdPivot->Position(); }

  // Fires the current bubble straight up from the launcher.
  void Fire(engine::Vec2 direction = {0.0f, 1.0f}) {
    const engine::Vec3 at = harness->LauncherPosition();
    pb().ShootBubble(direction, {at.x, at.y});
  }
  // Steps until the launcher is at rest: no shot flying, no swap, no refill, a current bubble (when shots are left).
  bool Settle(int maxFrames = 1200) {
    return harness->StepUntil(
        [this] {
          PlayerBubbles& launcher = pb();
          return !launcher.IsShotInFlight() && !launcher.isSwappingBubbles && !launcher.isSpawningNextBubbles() &&
                 (launcher.NumBubblesLeft <= 0 || launcher.CurrentBubble);
        },
        maxFrames);
  }
  // Fires and settles.
  bool FireAndSettle() {
    Fire();
    return Settle();
  }
  void StepSeconds(float seconds) { harness->StepFrames(int(seconds * 60.0f + 0.5f)); }

  std::unique_ptr<LevelHarness> harness;
};

inline engine::Vec3 PositionOf(const engine::Ref<engine::GameObject>& bubble) {
  return bubble ? bubble->GetTransform().Position() : engine::Vec3{1e9f, 1e9f, 1e9f};
}
inline float ScaleOf(const engine::Ref<engine::GameObject>& bubble) {
  return bubble ? bubble->GetTransform().LocalScale().x : -1.0f;
}
inline Bubble* BubbleOf(const engine::Ref<engine::GameObject>& bubble) {
  return bubble ? bubble->GetComponent<Bubble>() : nullptr;
}
inline bool Near(engine::Vec3 a, engine::Vec3 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; }

}  // namespace Popvale::launcher_test
