#include "platform/engine/engine.h"

#include <algorithm>

#include "platform/anim/skeleton_library.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/prefs_store.h"
#include "platform/resources/resources.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/ui_packages.h"
#include "platform/ui/ui_root.h"

namespace engine {

Engine::Engine(EngineOptions options)
    : random_(options.seed),
      clock_(std::move(options.clock)),
      wallClock_(std::move(options.wallClock)),
      drawsFrames_(options.drawsFrames) {
  if (!wallClock_) wallClock_ = std::make_shared<SystemWallClock>();
  if (!clock_) {
    auto manual = std::make_shared<ManualClock>();
    manualClock_ = manual.get();
    clock_ = std::move(manual);
  }
  startRealTime_ = clock_->Now();
  resources_ = std::make_unique<Resources>(options.assetsRoot.empty() ? DefaultAssetsRoot() : options.assetsRoot);
  skeletons_ = std::make_unique<anim::SkeletonLibrary>(*resources_);
  prefs_ = options.prefs               ? std::move(options.prefs)
           : options.prefsPath.empty() ? std::make_shared<PrefsStore>()
                                       : std::make_shared<PrefsStore>(options.prefsPath);
  input_ = std::make_unique<Input>();
  routines_ = std::make_unique<RoutineScheduler>(*this);
  tweens_ = std::make_unique<TweenManager>(*this);
  physics_ = std::make_unique<PhysicsWorld>(*this);
  scenes_ = std::make_unique<SceneManager>(*this);
  // A real clock times the spread-out scene builds; headless builds go one step a frame.
  if (!manualClock_) scenes_->SetBuildClock(clock_.get());
  uiPackages_ = std::make_unique<ui::UiPackages>(*resources_);
  ui_ = std::make_unique<ui::UiRoot>();
  world_ = std::make_unique<World>(*this);
}

Engine::~Engine() {
  // Objects go first: their destruction hooks may still kill tweens, stop routines or write preferences.
  world_.reset();
  ui_.reset();
  routines_.reset();
  tweens_.reset();
  // An explicit save: FlushIfChanged may be holding off a retry after a failed save.
  if (!prefs_->Path().empty() && prefs_->IsDirty()) prefs_->Save();
}

void Engine::SetFixedDeltaTime(float seconds) {
  if (seconds <= 0.0f) {
    Log::Error("SetFixedDeltaTime refused: the fixed step must be longer than zero");
    return;
  }
  time_.fixedDeltaTime = seconds;
}

void Engine::RunFixedSteps() {
  // Fixed steps follow game time in exact increments; during a step Time::time is the step's own time. The
  // epsilon keeps 1/60 s frames from losing a step to rounding (three such frames owe exactly 2.5 steps).
  constexpr double kEpsilon = 1e-9;
  const double frameTime = time_.time;
  time_.inFixedStep = true;
  while (fixedTime_ + time_.fixedDeltaTime <= frameTime + kEpsilon) {
    fixedTime_ += time_.fixedDeltaTime;
    time_.time = fixedTime_;
    world_->RunFixedUpdates();
    physics_->Step(time_.fixedDeltaTime);
  }
  time_.inFixedStep = false;
  time_.time = frameTime;
}

double Engine::SecondsUntilDue() const {
  if (tweens_->ActiveCount() > 0) return 0.0;
  return routines_->SecondsUntilDue();
}

void Engine::Step(double frameSeconds) {
  if (inFrame_) {
    Log::Error("Engine::Step refused: a frame is already running");
    return;
  }
  inFrame_ = true;
  if (manualClock_) manualClock_->Advance(std::max(frameSeconds, 0.0));

  const double unscaled = std::clamp(frameSeconds, 0.0, double(time_.maximumDeltaTime));
  time_.unscaledDeltaTime = float(unscaled);
  time_.deltaTime = float(unscaled * time_.timeScale);
  time_.unscaledTime += unscaled;
  time_.time += unscaled * time_.timeScale;
  time_.realtimeSinceStartup = clock_->Now() - startRealTime_;

  input_->BeginFrame();
  ui_->ProcessInput(*input_);
  world_->RunPendingStarts();
  RunFixedSteps();
  world_->RunPendingStarts();
  world_->RunUpdates();
  routines_->ResumeTimed();
  tweens_->Advance(time_.deltaTime, time_.unscaledDeltaTime);
  ui_->Update(time_.unscaledDeltaTime);
  world_->RunLateUpdates();
  if (draw_) draw_();
  routines_->ResumeEndOfFrame();
  world_->FlushDestroyed();
  scenes_->EndOfFrame();
  prefs_->FlushIfChanged();

  ++time_.frameCount;
  inFrame_ = false;
}

}  // namespace engine
