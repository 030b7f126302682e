#include "app/desktop_game.h"

#include "app/host_setup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/keyboard_aim.h"
#include "level/game_screen.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "rules/game_logic.h"
#include "shooting/player_bubbles.h"
#include "shooting/shooter.h"

namespace app {

namespace {

constexpr const char* kSoundEnabledKey = "sound_enabled";

}  // namespace

DesktopPieces AddDesktopPieces(engine::World& world, const Popvale::LevelScene& scene) {
  DesktopPieces pieces;
  engine::GameObject* root = world.CreateObject("DesktopPieces");
  pieces.keyboardAim = root->AddComponent<KeyboardAim>();
  pieces.keyboardAim->shooter = scene.shooter;
  pieces.keyboardAim->playerBubbles = scene.playerBubbles;
  return pieces;
}

int StepLevel(int level, int step) {
  if (level > kShippedLevels) return step < 0 ? kShippedLevels : 1;
  const int zeroBased = ((level - 1 + step) % kShippedLevels + kShippedLevels) % kShippedLevels;
  return zeroBased + 1;
}

DesktopGame::DesktopGame(DesktopGameOptions options) : options_(std::move(options)) {}

DesktopGame::~DesktopGame() = default;

bool DesktopGame::Load(int level) {
  engine::EngineOptions engineOptions;
  engineOptions.seed = options_.seed + uint64_t(loads_);  // a restart deals a new game
  // Chosen here, where the game's own assets folder is compiled in (the engine alone falls back to "assets").
  engineOptions.assetsRoot = options_.assetsRoot.empty() ? engine::DefaultAssetsRoot() : options_.assetsRoot;
  if (!prefs_) {
    prefs_ = options_.prefsPath.empty() ? std::make_shared<engine::PrefsStore>()
                                        : std::make_shared<engine::PrefsStore>(options_.prefsPath);
  }
  engineOptions.prefsPath = options_.prefsPath;
  engineOptions.prefs = prefs_;
  if (options_.realClock) engineOptions.clock = std::make_shared<engine::SteadyClock>();
  engineOptions.wallClock = options_.wallClock;
  auto fresh = std::make_unique<engine::Engine>(std::move(engineOptions));

  Popvale::LevelSceneOptions sceneOptions;
  sceneOptions.levelNumber = level;
  Popvale::LevelScene scene = Popvale::BuildLevelScene(*fresh, sceneOptions);
  if (!scene.ok()) {
    notice_ = "level " + std::to_string(level) + " could not be loaded: " + scene.error;
    engine::Log::Error(notice_);
    // With nothing to fall back on the broken level is kept, so the caller still has an engine to report on.
    if (engine_) return false;
  } else {
    notice_.clear();
  }
  // The old level goes first: its objects may still reach services of the old engine while they are destroyed.
  scene_ = {};
  pieces_ = {};
  engine_ = std::move(fresh);
  scene_ = std::move(scene);
  if (scene_.ok()) pieces_ = AddDesktopPieces(engine_->GetWorld(), scene_);
  if (options_.hostReceiver) AddHostReceiver(engine_->GetWorld());
  level_ = level;
  ++loads_;
  started_ = false;
  resultSince_ = -1.0;
  return scene_.ok();
}

bool DesktopGame::SoundEnabled() const { return !engine_ || engine_->Prefs().GetInt(kSoundEnabledKey, 1) == 1; }

std::string DesktopGame::OverlayLine() const {
  if (!notice_.empty()) return notice_;
  const Popvale::GameLogic* logic = scene_.gameLogic;
  if (!logic) return "";
  const Popvale::GameScreen* screen = scene_.gameScreen;
  // A win is announced when its popup opens, after the end-of-level sequence has scored the shots left.
  if (logic->GameWon && screen && screen->IsWinPopupOpen()) return "level " + std::to_string(level_) + " won";
  if (logic->GameLost) return "level " + std::to_string(level_) + " lost";
  return "";
}

bool DesktopGame::Restart() {
  Popvale::GameLogic* logic = scene_.gameLogic;
  if (!scene_.ok() || !logic) return false;
  resultSince_ = -1.0;
  if (logic->RestartGame()) {
    notice_.clear();
    started_ = true;
    ++restarts_;
    return true;
  }
  notice_ = "level " + std::to_string(level_) + " could not be restarted: " + scene_.gameScreen->loadError;
  engine::Log::Error(notice_);
  return false;
}

void DesktopGame::MeasureFrame() { frameRate_.Count(engine_->GetTime().realtimeSinceStartup); }

engine::Engine* DesktopGame::AfterFrame() {
  if (!engine_) return nullptr;
  MeasureFrame();
  const engine::Input& input = engine_->GetInput();
  if (input.GetKeyDown(engine::Key::F3)) showFps_ = !showFps_;

  int wanted = 0;  // the level to build now, 0 for none
  if (input.GetKeyDown(engine::Key::R)) {
    Restart();
    return nullptr;
  }
  if (input.GetKeyDown(engine::Key::N)) wanted = StepLevel(level_, +1);
  if (input.GetKeyDown(engine::Key::P)) wanted = StepLevel(level_, -1);

  if (!started_ && scene_.ok() && scene_.playerBubbles && scene_.playerBubbles->CurrentBubble && scene_.gameLogic) {
    scene_.gameLogic->StartGame();
    started_ = true;
  }

  // A won level moves on to the next one, a lost one starts again, each after the result has been shown.
  const Popvale::GameLogic* logic = scene_.gameLogic;
  if (started_ && wanted == 0 && scene_.gameScreen && scene_.gameScreen->IsLevelOver()) {
    const double now = engine_->GetTime().unscaledTime;
    if (resultSince_ < 0.0) {
      resultSince_ = now;
      engine::Log::Debug(OverlayLine());
    } else if (now - resultSince_ >= kResultPause) {
      if (logic->GameLost) {
        Restart();
        return nullptr;
      }
      wanted = StepLevel(level_, +1);
    }
  }

  if (wanted == 0) return nullptr;
  // A level that cannot be built leaves the current one playing (Load reported why).
  if (Load(wanted)) return engine_.get();
  resultSince_ = -1.0;
  return nullptr;
}

}  // namespace app
