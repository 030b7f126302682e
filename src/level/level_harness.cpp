#include "level/level_harness.h"

#include <cmath>
#include <memory>
#include <string>

#include "board/bubbles/bubble.h"
#include "game/game_loop_state.h"
#include "level/game_loop_manager.h"
#include "level/game_screen.h"
#include "platform/core/log.h"
#include "platform/core/stop_request.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_steps.h"
#include "platform/scene/world.h"
#include "rules/game_logic.h"
#include "services/host_receiver_object.h"
#include "shooting/player_bubbles.h"
#include "shooting/shooter.h"

namespace Popvale {

namespace {

// Frames a drag takes from the press to its target.
constexpr int kDragFrames = 3;
// The press goes down this far above the launcher line.
constexpr float kPressAboveLine = 0.5f;
// A landing keeps the rules busy on timers before any busy flag shows it (the resolution starts 0.05 s after the
// landing, the scroll request comes 0.35 s after it): the board counts as settled only once these frames have
// passed since the last shot stopped flying.
constexpr long long kLandingFollowUpFrames = 24;
// The scene built over frames, and the most frames its steps may take.
constexpr const char* kSpreadSceneName = "Level";
constexpr int kMaxBuildFrames = 600;

LevelHarnessOptions MakeOptions(const LevelSceneOptions& scene) {
  LevelHarnessOptions options;
  options.scene = scene;
  return options;
}

engine::EngineOptions MakeEngineOptions(const LevelHarnessOptions& options) {
  engine::EngineOptions engineOptions;
  engineOptions.seed = options.seed;
  engineOptions.assetsRoot = options.assetsRoot;
  engineOptions.prefsPath = options.prefsPath;
  engineOptions.drawsFrames = options.drawsFrames;
  return engineOptions;
}

}  // namespace

LevelHarness::LevelHarness(const LevelHarnessOptions& options)
    : runner_(std::make_unique<engine::HeadlessRunner>(MakeEngineOptions(options))) {
  if (options.hostReceiver) {
    runner_->GetEngine().GetWorld().CreateObject(HostReceiverObject::kComponentName)->AddComponent<HostReceiverObject>();
  }
  if (!options.buildOverFrames) {
    runner_->StepFrames(options.framesBeforeBuild);
    scene_ = BuildLevelScene(runner_->GetEngine(), options.scene);
    return;
  }
  engine::SceneManager& scenes = runner_->GetEngine().Scenes();
  auto scene = std::make_shared<LevelScene>();
  scenes.RegisterSteps(kSpreadSceneName, [scene, sceneOptions = options.scene](engine::Engine& engine,
                                                                               engine::SceneSteps& steps) {
    PlanLevelScene(engine, sceneOptions, steps, scene);
  });
  const std::shared_ptr<engine::AsyncSceneLoad> load = scenes.LoadSceneAsync(kSpreadSceneName);
  runner_->StepUntil([&load] { return load->IsDone(); }, kMaxBuildFrames);
  scene_ = *scene;
  if (!load->IsDone()) scene_.error = "the level scene was not built in " + std::to_string(kMaxBuildFrames) + " frames";
}

LevelHarness::LevelHarness(const LevelSceneOptions& scene) : LevelHarness(MakeOptions(scene)) {}

LevelHarness::~LevelHarness() = default;

bool LevelHarness::StartPlay(int maxFrames) {
  if (!scene_.ok() || !scene_.playerBubbles || !scene_.gameLogic) return false;
  const bool filled = StepUntil([this] { return bool(scene_.playerBubbles->CurrentBubble); }, maxFrames);
  if (!filled) {
    // A stopped harness ended on purpose: nothing went wrong.
    if (!stopped_) engine::Log::Error("LevelHarness: the launcher never filled");
    return false;
  }
  scene_.gameLogic->StartGame();
  return Phase() == GameLoopState::Aim_2;
}

GameLoopState LevelHarness::Phase() const { return scene_.loop ? scene_.loop->CurrentState() : GameLoopState::Idle_1; }

engine::Vec3 LevelHarness::LauncherPosition() const {
  return scene_.shooter ? scene_.shooter->GetTransform().Position() : engine::Vec3{0.0f, 0.0f, 0.0f};
}

engine::Vec3 LevelHarness::AimPointAt(float degrees, float distance) const {
  const float radians = degrees * engine::kDeg2Rad;
  const engine::Vec3 launcher = LauncherPosition();
  return {launcher.x + std::cos(radians) * distance, launcher.y + std::sin(radians) * distance, launcher.z};
}

void LevelHarness::Aim(engine::Vec3 target) {
  const engine::Vec3 launcher = LauncherPosition();
  const float lineY = scene_.primaryPivot ? scene_.primaryPivot->Position().y : launcher.y;
  const engine::Vec3 press = {launcher.x, lineY + kPressAboveLine, launcher.z};
  runner_->TouchDownAtWorld(press);
  StepFrames(1);
  for (int step = 1; step <= kDragFrames; ++step) {
    const float t = float(step) / float(kDragFrames);
    runner_->TouchMoveAtWorld(press + (target - press) * t);
    StepFrames(1);
  }
  // Held still for a frame: the move is seen once more as a stationary finger.
  StepFrames(1);
}

void LevelHarness::Shoot(engine::Vec3 target) {
  Aim(target);
  runner_->TouchUpAtWorld(target);
  StepFrames(1);
}

void LevelHarness::ObserveShot() {
  const PlayerBubbles* bubbles = scene_.playerBubbles;
  const Bubble* shot = bubbles ? bubbles->LastShotBubble.Get() : nullptr;
  const long long frame = runner_->FramesStepped();
  // A shot first seen now may have flown unobserved (frames stepped through Runner()): it counts as just landed.
  if (shot != observedShot_ || (shot && shot->shooting)) lastFlightFrame_ = frame;
  observedShot_ = shot;
}

bool LevelHarness::Settled() const {
  const GameLogic* logic = scene_.gameLogic;
  const PlayerBubbles* bubbles = scene_.playerBubbles;
  if (!logic || !bubbles) return false;
  const bool landingDone = runner_->FramesStepped() - lastFlightFrame_ >= kLandingFollowUpFrames;
  return Phase() == GameLoopState::Aim_2 && landingDone && !bubbles->IsShotInFlight() && bool(bubbles->CurrentBubble) &&
         logic->isMatchEnd && !logic->IsRemovingMatches && !logic->IsRemovingFloating;
}

bool LevelHarness::LevelOver() const { return scene_.gameScreen && scene_.gameScreen->IsLevelOver(); }

bool LevelHarness::StepUntilAim(int maxFrames) {
  return StepUntil([this] { return Settled(); }, maxFrames);
}

bool LevelHarness::StepUntil(const std::function<bool()>& condition, int maxFrames) {
  ObserveShot();
  for (int frame = 0; frame < maxFrames; ++frame) {
    if (condition()) return true;
    if (stopped_) return false;
    StepFrames(1);
  }
  return condition();
}

void LevelHarness::StepFrames(int frames) {
  for (int frame = 0; frame < frames && !stopped_; ++frame) {
    if (engine::StopRequested()) {
      stopped_ = true;
      break;
    }
    runner_->StepFrames(1);
    ObserveShot();
    if (frameObserver_ && !frameObserver_()) stopped_ = true;
  }
}

double LevelHarness::SimulatedSeconds() const { return runner_->SimulatedSeconds(); }

}  // namespace Popvale
