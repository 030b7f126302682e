/*
 * Puts the two ways of starting the game behind the Game interface and turns the running game into
 * what a player could see. OpenGame picks the wrapper, and each wrapper owns its app object and
 * forwards the frame loop's calls to it. Look then reads the place, the UI tree and the level
 * scene through that interface, so it needs no knowledge of which start was used. It works afresh
 * from the current state on each call and keeps nothing between frames.
 */
#include "storm/storm_game.h"

#include <functional>
#include <utility>

#include "app/desktop_flow.h"
#include "app/desktop_game.h"
#include "game/game_loop_state.h"
#include "game/level_phase.h"
#include "level/level_scene.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_root.h"
#include "progression/game_scenes.h"
#include "progression/loading_screen.h"
#include "progression/popups/terms_popup.h"
#include "shooting/shooter.h"

namespace storm {

namespace {

class FlowGame final : public Game {
 public:
  explicit FlowGame(const GameOptions& options) : game_(FlowOptions(options)) {}

  engine::Engine& GetEngine() override { return game_.GetEngine(); }
  engine::Engine* AfterFrame() override { return game_.AfterFrame(); }
  bool EscapeQuits() override { return game_.EscapeQuits(); }
  bool SoundEnabled() override { return game_.SoundEnabled(); }
  bool ShowFps() override { return game_.ShowFps(); }
  std::string OverlayLine() override { return game_.OverlayLine(); }
  app::HudFrame Hud() override {
    const Popvale::LevelScene* level = game_.Level();
    // Outside a level the scene is null and the number is 0; LevelNumber is asked only when a
    // level exists.
    return {level, level ? game_.LevelNumber() : 0, game_.FramesPerSecond()};
  }
  Place Where() override {
    const std::string scene = game_.SceneName();
    if (scene == Popvale::kGameScreenScene) return Place::Level;
    if (scene == Popvale::kLevelScreenScene) return Place::LevelList;
    const auto* loading = GetEngine().GetWorld().FindObjectOfType<Popvale::LoadingScreen>();
    const Popvale::FTernsPopup* terms = loading ? loading->TermsPopup() : nullptr;
    // Any scene other than the two named above counts as Loading, and Terms needs a loading screen
    // whose popup exists and is not closed.
    return terms && !terms->IsClosed() ? Place::Terms : Place::Loading;
  }
  int Restarts() override { return 0; }
  int Loads() override { return 0; }

 private:
  // Static because it runs in the constructor's initializer list, before game_ exists.
  static app::DesktopFlowOptions FlowOptions(const GameOptions& options) {
    app::DesktopFlowOptions flow;
    flow.seed = options.seed;
    flow.prefsPath = options.savePath;
    flow.realClock = false;
    flow.wallClock = options.wallClock;
    return flow;
  }

  app::DesktopFlow game_;
};

class LevelGame final : public Game {
 public:
  // The level is loaded before a caller can reach the game, since Hud and Where report a level
  // from the first call on.
  explicit LevelGame(const GameOptions& options) : game_(LevelOptions(options)) { game_.Load(options.level); }

  engine::Engine& GetEngine() override { return game_.GetEngine(); }
  engine::Engine* AfterFrame() override { return game_.AfterFrame(); }
  bool EscapeQuits() override { return true; }
  bool SoundEnabled() override { return game_.SoundEnabled(); }
  bool ShowFps() override { return game_.ShowFps(); }
  std::string OverlayLine() override { return game_.OverlayLine(); }
  app::HudFrame Hud() override { return {&game_.Scene(), game_.Level(), game_.FramesPerSecond()}; }
  Place Where() override { return Place::Level; }
  int Restarts() override { return game_.Restarts(); }
  int Loads() override { return game_.Loads(); }

 private:
  static app::DesktopGameOptions LevelOptions(const GameOptions& options) {
    app::DesktopGameOptions level;
    level.level = options.level;
    level.seed = options.seed;
    level.prefsPath = options.savePath;
    level.realClock = false;
    level.wallClock = options.wallClock;
    return level;
  }

  app::DesktopGame game_;
};

// Whether the object and every parent up to the root are shown.
bool Shown(const engine::ui::UiObject& object) {
  for (const engine::ui::UiObject* at = &object; at; at = at->Parent()) {
    if (!at->Visible()) return false;
  }
  return true;
}

// Climbs from the hit object, so a hit on a label inside a button counts as the button. A null hit
// gives false.
bool Within(const engine::ui::UiObject* hit, const engine::ui::UiObject& object) {
  for (const engine::ui::UiObject* at = hit; at; at = at->Parent()) {
    if (at == &object) return true;
  }
  return false;
}

// The centres of the buttons under `object` that take a press now, in window pixels.
void CollectButtons(const engine::ui::UiRoot& root, const engine::ui::UiObject& object,
                    std::vector<engine::Vec2>& out) {
  // A hidden or untouchable object drops its whole subtree.
  if (!object.Visible() || !object.Touchable()) return;
  if (object.Kind() == engine::ui::UiKind::Button && Shown(object)) {
    const engine::Vec2 centre = object.LocalToRoot().Apply(object.Size() * 0.5f);
    // Only a button the root's hit test reaches there (itself or a part of it), not one under another view.
    if (Within(root.HitTest(centre), object)) out.push_back(centre * root.Scale());
  }
  // Children follow in tree order, which replay relies on: the player picks a button by random
  // index into this list.
  for (size_t i = 0; i < object.ChildCount(); ++i) CollectButtons(root, *object.ChildAt(i), out);
}

}  // namespace

// Only Start::Level reads options.level.
std::unique_ptr<Game> OpenGame(const GameOptions& options) {
  if (options.start == Start::Level) return std::make_unique<LevelGame>(options);
  return std::make_unique<FlowGame>(options);
}

Screen Look(Game& game, engine::sdl::PixelSize window) {
  Screen screen;
  screen.window = window;
  screen.place = game.Where();
  engine::ui::UiRoot& root = game.GetEngine().GetUi();
  CollectButtons(root, root.Stage(), screen.buttons);

  // Null outside a level; the launcher then stays unset and canShoot false, and the player aims
  // from a default point instead, (270, 816) in a 540x960 window.
  const Popvale::LevelScene* level = game.Hud().scene;
  const engine::Camera* camera = level ? level->camera : nullptr;
  if (camera && level->shooter) {
    const Popvale::LevelPhase* phase = level->shooter->context ? level->shooter->context->phase : nullptr;
    // The launcher's position is reported in other states too; only canShoot depends on the aiming
    // state.
    screen.canShoot = phase && phase->CurrentState() == Popvale::GameLoopState::Aim_2;
    const engine::Vec3 design = camera->WorldToScreenPoint(level->shooter->GetTransform().Position());
    const engine::Rect rect = engine::sdl::FitDesign(window).DesignRectInWindow();
    // Design y grows upwards and window y downwards, hence the 1 - y. A launcher a quarter of the
    // way up, in a rect with y 100 and height 800, lands at 100 + 0.75 * 800 = 700. Adding rect.x
    // and rect.y keeps the point right when the design does not start at the window's corner.
    screen.launcher = engine::Vec2{rect.x + design.x / float(engine::sdl::kDesignWidth) * rect.width,
                                   rect.y + (1.0f - design.y / float(engine::sdl::kDesignHeight)) * rect.height};
  }
  return screen;
}

}  // namespace storm
