#include "app/run_command.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/art/game_art.h"
#include "app/desktop_flow.h"
#include "app/desktop_game.h"
#include "app/drawing_path_choice.h"
#include "app/frame_description.h"
#include "app/host_setup.h"
#include "app/hud_overlay.h"
#include "app/save_notice.h"
#include "app/sound_recipes.h"
#include "app/window_host.h"
#include "game/sound_player.h"
#include "level/level_scene.h"
#include "level/playfield.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/files/file_primitives.h"
#include "platform/prefs/prefs_path.h"
#include "platform/prefs/prefs_store.h"
#include "platform/resources/resources.h"
#include "platform/sdl/design_view.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_frame_loop.h"
#include "platform/sdl/sdl_scene_renderer.h"
#include "platform/sdl/sdl_system.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/sdl_ui_renderer.h"
#include "platform/ui/ui_root.h"
#include "platform/sdl/sdl_window.h"

namespace app {

namespace {

// A new game each run unless the player asks for a seed: the seed comes from the wall clock.
uint64_t PlaySeed(const AppOptions& options) {
  return options.seed ? *options.seed : uint64_t(engine::UnixTimeSeconds());
}

// --save, else the user's data folder. With neither HOME nor an absolute XDG_DATA_HOME there is no data folder:
// the save goes to popvale/prefs.dat in the current folder, and one warning line says so.
std::string SavePath(const AppOptions& options) {
  if (!options.savePath.empty()) return options.savePath;
  const std::string path = engine::DefaultPrefsPath();
  if (std::filesystem::path(path).is_absolute()) return path;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  const std::string where = error ? path : absolute.string();
  engine::Log::Warning("neither HOME nor an absolute XDG_DATA_HOME is set, so the save goes to " + where +
                       " (--save FILE puts it elsewhere)");
  return where;
}

// Where the design sits in the renderer's own pixels (which differ from the window's units on a high-density
// screen; events are mapped with the window's view instead).
engine::Rect DesignArea(const engine::sdl::Window& window) {
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(window.Renderer(), &width, &height) != 0) return window.View().DesignRectInWindow();
  return engine::sdl::FitDesign({width, height}).DesignRectInWindow();
}

// The game's sounds, connected to the rules' sound facade while this lives. Making the sounds takes longer than
// drawing a frame, so Start() runs once the first frame is on screen; until then no sound plays.
class GameSound {
 public:
  explicit GameSound(std::function<bool()> enabled)
      : enabled_(std::move(enabled)), device_(engine::sdl::AudioDevice::Open()) {}
  GameSound(const GameSound&) = delete;
  GameSound& operator=(const GameSound&) = delete;
  ~GameSound() {
    if (started_) Popvale::SoundPlayer::SetDevice({});
  }

  // Makes the sounds, connects the facade and starts the music (when sound is on); once.
  void Start() {
    if (started_) return;
    started_ = true;
    LoadGameSounds(*device_);
    Popvale::SoundPlayer::SetDevice([this](std::string_view clip) {
      if (enabled_()) device_->Play(clip);
    });
    if (enabled_()) device_->PlayMusic();
  }

 private:
  std::function<bool()> enabled_;
  std::unique_ptr<engine::sdl::AudioDevice> device_;
  bool started_ = false;
};

}  // namespace

namespace {

struct Screen {
  std::unique_ptr<engine::sdl::Window> window;
  std::unique_ptr<engine::sdl::TextRenderer> text;
  std::string pathLine;  // the drawing path and why, for the F3 overlay
};

// The window and the text renderer; nullptr members after the one error line of the part that failed.
Screen OpenScreen(const AppOptions& options, DrawingPathChoice& pathChoice) {
  Screen screen;
  engine::sdl::WindowConfig config;
  if (options.size) config.size = {options.size->width, options.size->height};
  config.fullscreen = options.fullscreen;
  const engine::sdl::DrawingPathDecision decision = pathChoice.Decide();
  config.path = decision.path;
  screen.window = engine::sdl::Window::Open(config);
  if (screen.window) screen.pathLine = DrawingPathLine(decision, screen.window->Path());
  // Without its fonts the game cannot show a score: stop here with the text renderer's one error line.
  if (screen.window) screen.text = engine::sdl::TextRenderer::Open(screen.window->Renderer());
  return screen;
}

// The window's frame loop for `game` (a DesktopFlow or a DesktopGame; its engine is read anew every frame, as the
// game may replace it): the world through the design area, the HUD over the level `hudFrame` names (none when its
// scene is nullptr), the UI above that and the save notice (progress not being saved) over all, each frame
// described so the loop draws only what changed. Links are hit-tested where the text renderer draws them; the
// game's sounds are made after the first frame. The host (its adverts drawn on the UI root) follows the engine.
template <class Game, class HudSource>
int RunWindow(const AppOptions& options, WindowHost& host, Screen& screen, Game& game, HudSource hudFrame,
              std::function<bool()> escapeQuits) {
  engine::sdl::Window& window = *screen.window;
  game.GetEngine().GetUi().SetTextMeasurer(screen.text.get());  // the text renderer outlives the game
  host.Attach(game.GetEngine());

  engine::sdl::SceneRenderer sceneRenderer(window.Renderer(), MakeGameArt());
  HudOverlay hud(*screen.text);
  hud.SetPathLine(screen.pathLine);
  engine::sdl::UiRenderer uiRenderer(window.Renderer(), MakeGameArt(), screen.text.get());
  GameSound sound([&game] { return game.SoundEnabled(); });
  // The HUD's switches for this frame; the frame it shows.
  const auto hudNow = [&] {
    hud.SetSaveNotice(SaveNoticeFor(game.GetEngine().Prefs().SaveRefusal()));
    const HudFrame frame = hudFrame();
    if (frame.scene) {
      hud.SetShowFps(game.ShowFps());
      hud.SetNotice(game.OverlayLine());
    }
    return frame;
  };

  engine::sdl::FrameLoopOptions loop;
  loop.maxFrames = options.frames.value_or(0);
  loop.draw = [&] {
    const engine::Rect area = DesignArea(window);
    int outputWidth = 0;
    int outputHeight = 0;
    if (SDL_GetRendererOutputSize(window.Renderer(), &outputWidth, &outputHeight) == 0) {
      sceneRenderer.DrawSurround(Popvale::Playfield::kBackdropSprite, area, outputWidth, outputHeight);
    }
    sceneRenderer.Draw(game.GetEngine().GetWorld(), area);
    const HudFrame frame = hudNow();
    if (frame.scene) hud.Draw(frame.framesPerSecond, area);
    // The UI above everything, over the whole window.
    uiRenderer.DrawIntoSurface(window.DrawingSurface());
    uiRenderer.DrawRoot(game.GetEngine().GetUi(), window.Size());
    hud.DrawSaveNotice(area);
  };
  FrameDescription description;
  loop.describe = [&](engine::FrameSignature& signature) {
    description.Describe(game.GetEngine(), hud, hudNow(), DesignArea(window), window.Size(), signature);
  };
  loop.afterFrame = [&game, &sound, &host] {
    sound.Start();
    host.AfterFrame(game.GetEngine());
    engine::Engine* next = game.AfterFrame();
    if (next) host.Attach(*next);
    return next;
  };
  loop.escapeQuits = std::move(escapeQuits);
  engine::sdl::RunFrameLoop(game.GetEngine(), window, loop);
  host.Detach();  // the host outlives the game; its adverts' views go with the game's UI
  return 0;
}

// The whole game: loading screen, level list, levels.
int RunFlow(const AppOptions& options, const std::string& savePath, WindowHost& host, Screen& screen) {
  LegalLinkOpener browser(/*startPrograms=*/true);
  DesktopFlowOptions flowOptions;
  flowOptions.seed = PlaySeed(options);
  flowOptions.assetsRoot = options.assetsDir;
  flowOptions.prefsPath = savePath;
  flowOptions.urlOpener = &browser;
  engine::Log::Debug("play: from the loading screen, seed " + std::to_string(flowOptions.seed) + ", assets " +
                     (options.assetsDir.empty() ? engine::DefaultAssetsRoot() : options.assetsDir) + ", save " +
                     flowOptions.prefsPath);
  engine::Log::Debug("drawing path: " + screen.pathLine);
  DesktopFlow game(std::move(flowOptions));
  const auto hudFrame = [&game] {
    const Popvale::LevelScene* level = game.Level();
    return HudFrame{level, level ? game.LevelNumber() : 0, game.FramesPerSecond()};
  };
  return RunWindow(options, host, screen, game, hudFrame, [&game] { return game.EscapeQuits(); });
}

}  // namespace

int RunPlay(const AppOptions& options) {
  const std::string savePath = SavePath(options);
  // The host first: a script that cannot be read ends the run before any window opens.
  HostSetupOptions hostOptions;
  hostOptions.dataFolder = engine::FolderOf(savePath);
  hostOptions.assetsDir = options.assetsDir;
  hostOptions.scriptPath = options.hostScript;
  hostOptions.analyticsPath = (std::filesystem::path(hostOptions.dataFolder) / kAnalyticsFileName).string();
  hostOptions.startPrograms = true;
  hostOptions.seed = PlaySeed(options);
  std::string hostError;
  std::shared_ptr<engine::host::HeadlessHost> desktopHost = MakeDesktopHost(hostOptions, hostError);
  if (!desktopHost) {
    std::fprintf(stderr, "%s\n", hostError.c_str());
    return kUsageExitCode;
  }
  // Installed before the game is made, so the game's first call finds it; its buffered analytics lines are written
  // when the last owner lets it go, after the game.
  WindowHost host(std::move(desktopHost), options.debugKeys);
  // The GL probe (when one is needed) runs while SDL starts.
  DrawingPathChoice pathChoice(options.renderer);
  const std::unique_ptr<engine::sdl::SdlSystem> sdl = engine::sdl::SdlSystem::Start();
  if (!sdl) return 1;
  Screen screen = OpenScreen(options, pathChoice);
  if (!screen.window || !screen.text) return 1;
  if (!options.level) return RunFlow(options, savePath, host, screen);

  DesktopGameOptions gameOptions;
  gameOptions.level = options.level.value_or(1);
  gameOptions.seed = PlaySeed(options);
  gameOptions.assetsRoot = options.assetsDir;  // empty: the game's own assets folder
  gameOptions.prefsPath = savePath;
  gameOptions.realClock = true;
  gameOptions.hostReceiver = true;
  engine::Log::Debug("play: level " + std::to_string(gameOptions.level) + ", seed " + std::to_string(gameOptions.seed) +
                     ", assets " + (options.assetsDir.empty() ? engine::DefaultAssetsRoot() : options.assetsDir) +
                     ", save " + gameOptions.prefsPath);
  engine::Log::Debug("drawing path: " + screen.pathLine);
  DesktopGame game(std::move(gameOptions));
  if (!game.Load(options.level.value_or(1))) return 1;
  const auto hudFrame = [&game] { return HudFrame{&game.Scene(), game.Level(), game.FramesPerSecond()}; };
  return RunWindow(options, host, screen, game, hudFrame, {});
}

}  // namespace app
