#include "app/shot_command.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/art/game_art.h"
#include "app/desktop_game.h"
#include "app/hud_overlay.h"
#include "app/scenes/gallery_scene.h"
#include "level/level_scene.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/prefs/atomic_file.h"
#include "platform/resources/resources.h"
#include "platform/sdl/design_view.h"
#include "platform/sdl/sdl_frame_loop.h"
#include "platform/sdl/sdl_scene_renderer.h"
#include "platform/sdl/sdl_system.h"
#include "platform/sdl/sdl_text.h"
#include "rules/game_logic.h"
#include "shooting/player_bubbles.h"

namespace app {

namespace {

// Frames the launcher may take to fill before the level counts as broken.
constexpr int kMaxFillFrames = 600;

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

// A picture never needs a display: keep a headless driver already chosen, pick offscreen otherwise.
void UseHeadlessVideo() {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  const std::string_view driver = chosen ? chosen : "";
  if (driver != "offscreen" && driver != "dummy") setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

int Fail(const std::string& message) {
  engine::Log::Error("shot: " + message);
  return 1;
}

Uint8 Channel(float value) { return Uint8(value <= 0.0f ? 0 : value >= 1.0f ? 255 : int(value * 255.0f + 0.5f)); }

// A growing byte buffer behind an SDL_RWops, so the PNG is made in memory and written to disk in one checked go.
struct MemorySink {
  std::string bytes;
  size_t position = 0;
};

MemorySink& SinkOf(SDL_RWops* context) { return *static_cast<MemorySink*>(context->hidden.unknown.data1); }

Sint64 SDLCALL SinkSize(SDL_RWops* context) { return Sint64(SinkOf(context).bytes.size()); }

Sint64 SDLCALL SinkSeek(SDL_RWops* context, Sint64 offset, int whence) {
  MemorySink& sink = SinkOf(context);
  const Sint64 base = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? Sint64(sink.position)
                                              : Sint64(sink.bytes.size());
  const Sint64 target = base + offset;
  if (target < 0) return SDL_SetError("seek before the start of the picture");
  sink.position = size_t(target);
  return target;
}

size_t SDLCALL SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t SDLCALL SinkWrite(SDL_RWops* context, const void* data, size_t size, size_t count) {
  MemorySink& sink = SinkOf(context);
  const size_t length = size * count;
  if (sink.position + length > sink.bytes.size()) sink.bytes.resize(sink.position + length);
  if (length > 0) std::memcpy(sink.bytes.data() + sink.position, data, length);
  sink.position += length;
  return count;
}

int SDLCALL SinkClose(SDL_RWops*) { return 0; }

// The surface as PNG bytes; false with SDL_image's reason in `error`.
bool EncodePng(SDL_Surface* surface, std::string& png, std::string& error) {
  MemorySink sink;
  SDL_RWops* stream = SDL_AllocRW();
  if (!stream) {
    error = SDL_GetError();
    return false;
  }
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->size = SinkSize;
  stream->seek = SinkSeek;
  stream->read = SinkRead;
  stream->write = SinkWrite;
  stream->close = SinkClose;
  stream->hidden.unknown.data1 = &sink;
  const bool encoded = IMG_SavePNG_RW(surface, stream, 0) == 0;
  SDL_FreeRW(stream);
  if (!encoded) {
    error = IMG_GetError();
    return false;
  }
  png = std::move(sink.bytes);
  return true;
}

// Steps until the launcher holds a bubble, then starts play. False when it never fills.
bool StartLevel(engine::Engine& engine, const Popvale::LevelScene& scene) {
  for (int frame = 0; frame < kMaxFillFrames; ++frame) {
    if (scene.playerBubbles->CurrentBubble) {
      scene.gameLogic->StartGame();
      return true;
    }
    engine.Step();
  }
  return false;
}

}  // namespace

int RunShot(const AppOptions& options) {
  if (options.scene == ShotScene::Map) {
    std::fputs("popvale shot: the level map is not available in this version; use --scene level or --scene gallery\n",
               stderr);
    return kUsageExitCode;
  }
  UseHeadlessVideo();
  const std::unique_ptr<engine::sdl::SdlSystem> sdl = engine::sdl::SdlSystem::Start();
  if (!sdl) return 1;

  const ScreenSize size = options.size.value_or(ScreenSize{engine::sdl::kDesignWidth, engine::sdl::kDesignHeight});
  const std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
      SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return Fail(std::string("cannot make a picture of that size: ") + SDL_GetError());
  const std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(SDL_CreateSoftwareRenderer(surface.get()));
  if (!renderer) return Fail(std::string("cannot draw into the picture: ") + SDL_GetError());

  engine::EngineOptions engineOptions;
  engineOptions.seed = options.seed.value_or(1);
  engineOptions.assetsRoot = options.assetsDir.empty() ? engine::DefaultAssetsRoot() : options.assetsDir;
  engineOptions.prefsPath = options.savePath;  // empty: in memory, so a picture leaves no trace
  const int level = options.level.value_or(1);
  const char* sceneName = options.scene == ShotScene::Level ? "level" : "gallery";
  engine::Log::Debug(std::string("shot: scene ") + sceneName + ", level " + std::to_string(level) + ", " +
                     std::to_string(options.frames.value_or(1)) + " frames, " + std::to_string(size.width) + "x" +
                     std::to_string(size.height) + ", seed " + std::to_string(engineOptions.seed) + ", assets " +
                     engineOptions.assetsRoot + ", save " +
                     (options.savePath.empty() ? std::string("in memory") : options.savePath) + ", out " +
                     options.outPath);
  engine::Engine engine(std::move(engineOptions));

  Popvale::LevelScene scene;
  std::unique_ptr<engine::sdl::TextRenderer> text;
  if (options.scene == ShotScene::Level) {
    text = engine::sdl::TextRenderer::Open(renderer.get());
    if (!text) return 1;
    Popvale::LevelSceneOptions sceneOptions;
    sceneOptions.levelNumber = level;
    scene = Popvale::BuildLevelScene(engine, sceneOptions);
    if (!scene.ok()) return Fail("level " + std::to_string(level) + " could not be loaded: " + scene.error);
    AddDesktopPieces(engine.GetWorld(), scene);
    if (!StartLevel(engine, scene)) return Fail("the launcher of level " + std::to_string(level) + " never filled");
  } else {
    const Popvale::GalleryScene gallery = Popvale::BuildGalleryScene(engine);
    if (!gallery.camera) return Fail("the gallery has no camera");
  }
  const int frames = options.frames.value_or(1);
  for (int frame = 0; frame < frames; ++frame) engine.Step();

  const engine::Rect area = engine::sdl::FitDesign({size.width, size.height}).DesignRectInWindow();
  const engine::Color background = engine::sdl::kBackgroundColor;
  SDL_SetRenderDrawColor(renderer.get(), Channel(background.r), Channel(background.g), Channel(background.b), 255);
  SDL_RenderClear(renderer.get());
  engine::sdl::SceneRenderer sceneRenderer(renderer.get(), MakeGameArt());
  sceneRenderer.Draw(engine.GetWorld(), area);
  if (text) {
    HudOverlay hud(*text);
    hud.Draw(scene, level, 0.0, area);
  }
  SDL_RenderPresent(renderer.get());  // runs the queued drawing into the surface

  std::string png;
  std::string error;
  if (!EncodePng(surface.get(), png, error)) return Fail("cannot encode the picture as PNG: " + error);
  // Written beside the file and renamed over it: a full disk or a crash never leaves half a picture, and a
  // symbolic link at --out keeps pointing where it did while the file it leads to is replaced.
  engine::WriteFileOptions writeOptions;
  writeOptions.createFolder = false;
  writeOptions.followLinks = true;
  const engine::WriteFileResult written = engine::WriteFileAtomically(options.outPath, png, writeOptions);
  if (!written.ok) return Fail("cannot write " + options.outPath + ": " + written.error);
  return 0;
}

}  // namespace app
