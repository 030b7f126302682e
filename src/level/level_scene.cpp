#include "level/level_scene.h"

#include "level/playfield.h"

#include <algorithm>

#include "board/bubble_factory.h"
#include "board/pools/bubble_pool.h"
#include "board/pools/fx_pool.h"
#include "board/pools/object_pool.h"
#include "game/play_manager.h"
#include "level/game_loop_manager.h"
#include "level/game_screen.h"
#include "level/horse.h"
#include "level/hud/anim_manager.h"
#include "level/hud/game_ui.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_data.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_steps.h"
#include "platform/scene/world.h"
#include "rules/game_logic.h"
#include "rules/game_scroll.h"
#include "shooting/aim_line.h"
#include "shooting/aim_templates.h"
#include "shooting/in_game_boosters.h"
#include "shooting/input_detector.h"
#include "shooting/player_bubbles.h"
#include "shooting/predict_future.h"
#include "shooting/shooter.h"

namespace Popvale {

namespace {

constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;
constexpr float kCameraDepth = -10.0f;
// Pools start with room for a typical board; they grow on demand.
constexpr int32_t kBubblePoolSize = 16;
constexpr int32_t kFxPoolSize = 2;
// Bubbles made by one building step: a few rows keep a step well inside a frame's budget.
constexpr int kRowsPerStep = 2;
// In front of the board, the launcher and the aim.
constexpr int kBannerSortingOrder = 50;

}  // namespace

const LevelSceneLayout& DefaultLevelSceneLayout() {
  static const LevelSceneLayout layout;
  return layout;
}

void PlaceLauncher(const LevelContext& scene) {
  if (!scene.camera || !scene.primaryPivot) return;
  const LevelSceneLayout& layout = DefaultLevelSceneLayout();
  const engine::Vec3 bottom = scene.camera->ViewportToWorldPoint({0.5f, 0.0f, -kCameraDepth});
  const engine::Vec3 primary = {bottom.x, bottom.y + layout.primaryAboveBottom, 0.0f};
  const auto place = [&primary](engine::Transform* transform, engine::Vec2 offset) {
    if (transform) transform->SetPosition({primary.x + offset.x, primary.y + offset.y, 0.0f});
  };
  place(scene.primaryPivot, {0.0f, 0.0f});
  place(scene.secondaryPivot, layout.secondaryOffset);
  place(scene.thirdPivot, layout.thirdOffset);
  if (scene.swapBubblesIcon) place(&scene.swapBubblesIcon->GetTransform(), layout.swapIconOffset);
  if (scene.energyOrb) place(&scene.energyOrb->GetTransform(), layout.energyOrbOffset);
  if (scene.shooter) place(&scene.shooter->GetTransform(), {0.0f, 0.0f});
  if (auto* horse = dynamic_cast<Horse*>(scene.horse)) place(&horse->GetTransform(), layout.horseOffset);
}

namespace {

engine::GameObject* MakeTapArea(engine::World& world, const char* name, float radius) {
  engine::GameObject* object = world.CreateObject(name);
  object->AddComponent<engine::CircleCollider2D>(radius);
  return object;
}

// A win effect: a particle system that waits to be played.
engine::ParticleSystem* MakeEffect(engine::World& world, const char* name, engine::Transform* parent) {
  engine::ParticleSettings settings;
  settings.playOnAwake = false;
  settings.loop = false;
  settings.duration = 2.0f;
  settings.startLifetime = {1.0f, 1.5f};
  return world.CreateObject(name, parent)->AddComponent<engine::ParticleSystem>(settings);
}

// The banner of a completed level: a wide "LevelCompleted" sprite in front of the board, placed as a child of the
// main camera (its local position keeps it in the upper part of the view, at depth 0).
engine::GameObject* MakeLevelCompletedTemplate(engine::World& world) {
  engine::GameObject* root = world.CreateTemplate("LevelCompleted");
  root->GetTransform().SetLocalPosition({0.0f, 2.5f, -kCameraDepth});
  root->GetTransform().SetLocalScale({6.0f, 1.5f, 1.0f});
  AddTemplateSpriteChild(world, *root, root->Name())->SetSortingOrder(kBannerSortingOrder);
  return root;
}

// The launcher character: its skeleton (a missing file shows nothing and was logged), idle until the level plays.
Horse* MakeHorse(engine::World& world, const LevelSceneLayout& layout) {
  engine::GameObject* object = world.CreateObject("Horse");
  auto* skeleton = object->AddComponent<engine::SkeletonAnimation>();
  if (skeleton->Initialize(Horse::kSkeletonResource)) {
    const engine::Vec2 size = skeleton->Skeleton()->size;
    skeleton->pixelsPerUnit = std::max(1.0f, std::max(size.x, size.y)) / layout.horseHeight;
    skeleton->SetSkeleton(skeleton->Skeleton());
  }
  return object->AddComponent<Horse>();
}

}  // namespace

namespace {

// What the steps of one level scene share.
struct LevelBuild {
  engine::Engine& engine;
  LevelSceneOptions options;
  std::shared_ptr<LevelScene> scene;
  engine::GameObject* predictObject = nullptr;
};

void MakeCameraAndPools(LevelBuild& build) {
  engine::World& world = build.engine.GetWorld();
  LevelScene& scene = *build.scene;
  engine::GameObject* cameraObject = world.CreateObject("Main Camera");
  cameraObject->SetTag(engine::kMainCameraTag);
  cameraObject->GetTransform().SetPosition({0.0f, 0.0f, kCameraDepth});
  scene.camera = cameraObject->AddComponent<engine::Camera>();
  scene.camera->SetPixelSize(kScreenWidth, kScreenHeight);

  // The shoot permission of this engine's game (a persistent one the level list left, or the level's own); one of
  // a previous level's engine, still alive while this level is built, is never borrowed.
  scene.playManager = PlayManager::Instance();
  if (!scene.playManager || &scene.playManager->GetEngine() != &build.engine)
    scene.playManager = world.CreateObject("PlayManager")->AddComponent<PlayManager>();

  BoardTemplateOptions poolOptions;
  poolOptions.bubblePoolSize = kBubblePoolSize;
  poolOptions.fxPoolSize = kFxPoolSize;
  scene.pools = BuildBoardPools(world, poolOptions);
  // Effects are ready before the first explosion; the colour pools are filled by the factory.
  if (scene.pools.fxPool) {
    for (ObjectPool* pool : scene.pools.fxPool->AllPools()) pool->Initialize();
  }
}

// The controller object (the screen, the rules, the scrolling, the phase machine and the factory), the launcher
// with its pivots and tap areas, the prediction and the input.
void MakeControllerAndLauncher(LevelBuild& build) {
  engine::World& world = build.engine.GetWorld();
  const LevelSceneLayout& layout = DefaultLevelSceneLayout();
  LevelScene& scene = *build.scene;
  engine::GameObject* screenObject = world.CreateObject("GameScreen");
  screenObject->SetTag("Screen");
  scene.gameScreen = screenObject->AddComponent<GameScreen>();
  scene.gameLogic = screenObject->AddComponent<GameLogic>();
  scene.gameScroll = screenObject->AddComponent<GameScroll>();
  scene.loop = screenObject->AddComponent<GameLoopManager>();
  scene.factory = screenObject->AddComponent<BubbleFactory>();

  engine::GameObject* launcher = world.CreateObject("Launcher");
  scene.shooter = launcher->AddComponent<Shooter>();
  scene.playerBubbles = world.CreateObject("PlayerBubbles")->AddComponent<PlayerBubbles>();
  scene.primaryPivot = &world.CreateObject("PrimaryBubblePivot")->GetTransform();
  scene.secondaryPivot = &world.CreateObject("SecondaryBubblePivot")->GetTransform();
  scene.thirdPivot = &world.CreateObject("ThirdBubblePivot")->GetTransform();
  scene.swapBubblesIcon = MakeTapArea(world, "SwapBubblesIcon", layout.swapIconRadius);
  scene.energyOrb = MakeTapArea(world, "EnergyOrb", layout.energyOrbRadius);

  build.predictObject = world.CreateObject("PredictFuture");
  scene.predictFuture = build.predictObject->AddComponent<PredictFuture>();
  engine::GameObject* aimLineObject = world.CreateObject("AimLine");
  scene.aimLine = aimLineObject->AddComponent<AimLine>();
  scene.aimLine->SetTemplates(BuildAimLineBodyTemplate(world), BuildAimLineHeadTemplate(world),
                              BuildAimLineStartTemplate(world));
}

// The aim's pools, the input, the character, the win effects; then every part learns the context record and the
// launcher is placed from the default view.
void MakeCharacterAndWire(LevelBuild& build) {
  engine::World& world = build.engine.GetWorld();
  LevelScene& scene = *build.scene;
  const LevelSceneOptions& options = build.options;
  const AimPools aimPools = BuildAimPools(world, &build.predictObject->GetTransform());
  scene.inputDetector = world.CreateObject("InputDetector")->AddComponent<InputDetector>();
  scene.boosters = world.CreateObject("InGameBoosters")->AddComponent<InGameBoostersWidget>();
  scene.horse = MakeHorse(world, DefaultLevelSceneLayout());
  // Each puts its view at the back of the UI: the reward animations first, so the HUD goes under them.
  world.CreateObject("AnimManager")->AddComponent<AnimManager>()->SetCamera(scene.camera);
  scene.gameUi = world.CreateObject("GameUi")->AddComponent<GameUi>();
  scene.gameUi->SetCamera(scene.camera);
  scene.hud = scene.gameUi;

  engine::GameObject* effects = world.CreateObject("WinEffects");
  Shooter& shooter = *scene.shooter;
  shooter.fireworks = MakeEffect(world, "Fireworks", &effects->GetTransform());
  shooter.coloured = {MakeEffect(world, "ColouredLeft", &effects->GetTransform()),
                      MakeEffect(world, "ColouredRight", &effects->GetTransform())};
  shooter.dropColoured = MakeEffect(world, "DropColoured", &effects->GetTransform());
  shooter.dotPrefab = BuildAimDotTemplate(world);
  scene.energyOrbParticles = MakeEffect(world, "EnergyOrbParticles", &scene.energyOrb->GetTransform());
  scene.previewBubblePool = aimPools.previewBubblePool;
  scene.matchesBubblePool = aimPools.matchesBubblePool;
  scene.config = options.config;
  // The parts above the rules and the launcher, as those layers see them.
  scene.phase = scene.loop;
  scene.launcher = scene.playerBubbles;
  scene.landingPreview = scene.predictFuture;

  // The game screen keeps the record (adding itself and the level's pending work); every component reads that.
  GameScreen& screen = *scene.gameScreen;
  screen.SetContext(scene);
  const std::shared_ptr<const LevelContext> shared = screen.SharedContext();
  const LevelContext& context = *shared;
  static_cast<LevelContext&>(scene) = context;
  screen.LevelNum = options.levelNumber > 0 ? options.levelNumber : 1;
  screen.LevelCompletedAnimationPrefab = MakeLevelCompletedTemplate(world);
  scene.gameLogic->context = shared;
  scene.gameScroll->context = shared;
  scene.loop->Connect(shared);
  scene.shooter->context = shared;
  scene.playerBubbles->context = shared;
  scene.playerBubbles->IsSuperLauncher = options.superLauncher;
  scene.predictFuture->context = shared;
  scene.inputDetector->context = shared;
  scene.boosters->context = shared;
  scene.factory->GameLogic = scene.gameLogic;
  scene.factory->BubblePool = scene.pools.bubblePool;

  // The launcher sits where the default camera shows the bottom until the level sizes the camera; then it is
  // laid out again from the sized view, before the launcher fills.
  const Playfield playfield = MakePlayfield(world);
  PlaceLauncher(context);
  LayOutPlayfield(playfield, context);
  screen.onLevelLaidOut = [&context, playfield] {
    PlaceLauncher(context);
    LayOutPlayfield(playfield, context);
  };

  if (options.levelText) {
    screen.LoadLevelText(*options.levelText);
  } else if (options.levelNumber > 0) {
    build.engine.Prefs().SetInt(GameScreen::kLastSelectedLevelKey, options.levelNumber);
  }
}

void NoteLevelError(LevelScene& scene) {
  const std::string& why = scene.gameScreen->loadError;
  scene.error = why.empty() ? "the level could not be laid out" : why;
}

void ReadTheLevel(LevelBuild& build) {
  LevelScene& scene = *build.scene;
  if (!scene.gameScreen->MeasureBubble()) {
    scene.error = "the bubble templates cannot be measured";
  } else if (!scene.gameScreen->ReadLevel()) {
    NoteLevelError(scene);
  }
}

}  // namespace

void PlanLevelScene(engine::Engine& engine, const LevelSceneOptions& options, engine::SceneSteps& steps,
                    std::shared_ptr<LevelScene> scene) {
  auto build = std::make_shared<LevelBuild>(LevelBuild{engine, options, std::move(scene)});
  steps.Add([build] { MakeCameraAndPools(*build); });
  steps.Add([build] { MakeControllerAndLauncher(*build); });
  steps.Add([build] { MakeCharacterAndWire(*build); });
  steps.Add([build] { ReadTheLevel(*build); });
  steps.Add([build, &steps] {
    LevelScene& scene = *build->scene;
    if (!scene.ok()) return;
    GameScreen& screen = *scene.gameScreen;
    if (!screen.BeginLayout()) {
      NoteLevelError(scene);
      return;
    }
    for (int row = 0; row < screen.level->Rows; row += kRowsPerStep) {
      steps.Add([build, row] {
        if (build->scene->ok()) build->scene->gameScreen->CreateRows(row, row + kRowsPerStep);
      });
    }
  });
  steps.AtActivation([build] {
    LevelScene& scene = *build->scene;
    if (scene.ok() && !scene.gameScreen->FinishLevel()) NoteLevelError(scene);
  });
}

LevelScene BuildLevelScene(engine::Engine& engine, const LevelSceneOptions& options) {
  engine::SceneSteps steps;
  auto scene = std::make_shared<LevelScene>();
  PlanLevelScene(engine, options, steps, scene);
  while (steps.RunNext()) {
  }
  steps.Activate();
  return *scene;
}

}  // namespace Popvale
