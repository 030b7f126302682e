#include "app/run_command.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/art/game_art.h"
#include "app/desktop_game.h"
#include "app/hud_overlay.h"
#include "app/sound_recipes.h"
#include "game/sound_player.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs_path.h"
#include "platform/resources/resources.h"
#include "platform/sdl/design_view.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_frame_loop.h"
#include "platform/sdl/sdl_scene_renderer.h"
#include "platform/sdl/sdl_system.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/sdl_ui_renderer.h"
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

// Connects the rules' sound facade to the device for as long as it lives.
class SoundConnection {
 public:
  SoundConnection(engine::sdl::AudioDevice& device, const DesktopGame& game) {
    Popvale::SoundPlayer::SetDevice([&device, &game](std::string_view clip) {
      if (game.SoundEnabled()) device.Play(clip);
    });
  }
  SoundConnection(const SoundConnection&) = delete;
  SoundConnection& operator=(const SoundConnection&) = delete;
  ~SoundConnection() { Popvale::SoundPlayer::SetDevice({}); }
};

}  // namespace

int RunPlay(const AppOptions& options) {
  const std::unique_ptr<engine::sdl::SdlSystem> sdl = engine::sdl::SdlSystem::Start();
  if (!sdl) return 1;

  engine::sdl::WindowConfig config;
  if (options.size) config.size = {options.size->width, options.size->height};
  config.fullscreen = options.fullscreen;
  const std::unique_ptr<engine::sdl::Window> window = engine::sdl::Window::Open(config);
  if (!window) return 1;
  // Without its fonts the game cannot show a score: stop here with the text renderer's one error line.
  const std::unique_ptr<engine::sdl::TextRenderer> text = engine::sdl::TextRenderer::Open(window->Renderer());
  if (!text) return 1;

  DesktopGameOptions gameOptions;
  gameOptions.level = options.level.value_or(1);
  gameOptions.seed = PlaySeed(options);
  gameOptions.assetsRoot = options.assetsDir;  // empty: the game's own assets folder
  gameOptions.prefsPath = SavePath(options);
  gameOptions.realClock = true;
  engine::Log::Debug("play: level " + std::to_string(gameOptions.level) + ", seed " + std::to_string(gameOptions.seed) +
                     ", assets " + (options.assetsDir.empty() ? engine::DefaultAssetsRoot() : options.assetsDir) +
                     ", save " + gameOptions.prefsPath);
  DesktopGame game(std::move(gameOptions));
  if (!game.Load(options.level.value_or(1))) return 1;

  engine::sdl::SceneRenderer sceneRenderer(window->Renderer(), MakeGameArt());
  HudOverlay hud(*text);
  engine::sdl::UiRenderer uiRenderer(window->Renderer(), MakeGameArt(), text.get());

  const std::unique_ptr<engine::sdl::AudioDevice> audio = engine::sdl::AudioDevice::Open();
  LoadGameSounds(*audio);
  const SoundConnection sound(*audio, game);
  if (game.SoundEnabled()) audio->PlayMusic();

  engine::sdl::FrameLoopOptions loop;
  loop.maxFrames = options.frames.value_or(0);
  loop.draw = [&] {
    const engine::Rect area = DesignArea(*window);
    sceneRenderer.Draw(game.GetEngine().GetWorld(), area);
    hud.SetShowFps(game.ShowFps());
    hud.SetNotice(game.OverlayLine());
    hud.Draw(game.Scene(), game.Level(), game.FramesPerSecond(), area);
    // The UI above everything, over the whole window.
    uiRenderer.DrawRoot(game.GetEngine().GetUi(), window->Size());
  };
  loop.afterFrame = [&game] { return game.AfterFrame(); };
  engine::sdl::RunFrameLoop(game.GetEngine(), *window, loop);
  return 0;
}

}  // namespace app
