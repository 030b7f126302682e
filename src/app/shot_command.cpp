/*
 * Draws one scene into a memory surface with SDL's software renderer and writes it as a PNG, with
 * a JSON description of what was drawn when asked. RunShot starts SDL and the host, then builds
 * the scene: a level through the play harness, the others on a plain engine. Drawing follows in
 * layers, sprites before UI before labels, and the finished surface is encoded in memory and
 * written out. Helpers that can fail return false with a reason, which RunShot logs as it returns
 * 1; a stop request ends the run with 1 and no reason from here.
 */
#include "app/shot_command.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/art/game_art.h"
#include "app/desktop_game.h"
#include "app/host_setup.h"
#include "app/screen_shot.h"
#include "app/shot_description.h"
#include "app/ui_shot.h"
#include "app/scenes/character_scene.h"
#include "app/scenes/gallery_scene.h"
#include "level/level_harness.h"
#include "level/level_scene.h"
#include "platform/core/log.h"
#include "platform/core/stop_request.h"
#include "platform/engine/engine.h"
#include "platform/files/file_primitives.h"
#include "platform/files/output_file.h"
#include "platform/files/text_file.h"
#include "platform/host/advert_host.h"
#include "platform/host/advert_overlay.h"
#include "platform/resources/resources.h"
#include "platform/sdl/design_view.h"
#include "platform/sdl/sdl_frame_loop.h"
#include "level/playfield.h"
#include "platform/sdl/sdl_scene_renderer.h"
#include "platform/sdl/sdl_system.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/sdl_ui_renderer.h"
#include "platform/ui/ui_root.h"
#include "rules/game_logic.h"
#include "services/bridge/bridge_records.h"
#include "board/level_info.h"
#include "level/game_screen.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_root.h"
#include "progression/booster_shop_link.h"
#include "progression/data_manager.h"
#include "progression/managers.h"
#include "progression/popups/popup_manager.h"
#include "shooting/in_game_boosters.h"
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
  // Must run before SDL's video starts, since SDL reads this variable then. The last argument of
  // setenv replaces a value already there, so a windowed driver set in the environment is
  // overridden.
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  const std::string_view driver = chosen ? chosen : "";
  if (driver != "offscreen" && driver != "dummy") setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

// Returns the failure exit code, so RunShot can log the reason and leave in one statement.
int Fail(const std::string& message) {
  engine::Log::Error("shot: " + message);
  return 1;
}

Uint8 Channel(float value) { return Uint8(value <= 0.0f ? 0 : value >= 1.0f ? 255 : int(value * 255.0f + 0.5f)); }

// A growing byte buffer behind an SDL_RWops, so the PNG is made in memory and written to disk in one checked go.
struct MemorySink {
  std::string bytes;
  // Where the next write starts. A seek may put it past the end of the bytes; the next write then
  // fills the gap with zeros.
  size_t position = 0;
};

// EncodePng stores the address of its local sink in data1, so the stream's callbacks work only
// while that call is running.
MemorySink& SinkOf(SDL_RWops* context) { return *static_cast<MemorySink*>(context->hidden.unknown.data1); }

Sint64 SDLCALL SinkSize(SDL_RWops* context) { return Sint64(SinkOf(context).bytes.size()); }

// Moves the write position and returns it, counted from the start. With 100 bytes written and the
// position at their end, -20 from the current position gives 80. A whence other than set or
// current counts from the end.
Sint64 SDLCALL SinkSeek(SDL_RWops* context, Sint64 offset, int whence) {
  MemorySink& sink = SinkOf(context);
  const Sint64 base = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? Sint64(sink.position)
                                              : Sint64(sink.bytes.size());
  const Sint64 target = base + offset;
  // SDL_SetError returns -1, which is also how a seek reports failure; the position stays where it
  // was.
  if (target < 0) return SDL_SetError("seek before the start of the picture");
  sink.position = size_t(target);
  return target;
}

// The stream is only written to, so a read reports zero objects.
size_t SDLCALL SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

// Writes at the current position, overwriting what is there and growing the buffer only for the
// part past its end: 20 bytes at position 90 of 100 replace the last 10 and leave 110.
size_t SDLCALL SinkWrite(SDL_RWops* context, const void* data, size_t size, size_t count) {
  MemorySink& sink = SinkOf(context);
  const size_t length = size * count;
  if (sink.position + length > sink.bytes.size()) sink.bytes.resize(sink.position + length);
  if (length > 0) std::memcpy(sink.bytes.data() + sink.position, data, length);
  sink.position += length;
  // SDL expects the number of objects written, not the number of bytes.
  return count;
}

// Nothing to release: the bytes belong to the sink in EncodePng, and the stream object is freed
// there.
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
  // The 0 tells SDL_image not to close the stream, so it is still ours to free on the next line,
  // whether or not the encoding worked.
  const bool encoded = IMG_SavePNG_RW(surface, stream, 0) == 0;
  SDL_FreeRW(stream);
  if (!encoded) {
    error = IMG_GetError();
    return false;
  }
  // The output string is replaced only on success; after a failure the caller's string is as it
  // was.
  png = std::move(sink.bytes);
  return true;
}

// Frames one --aim shot may take to land and settle before the picture counts as failed.
constexpr int kMaxFramesPerAim = 6000;

// The level text of --level-file, through the readers' one bounded reader; false with the reason in `error`.
bool ReadLevelFile(const std::string& path, std::string& text, std::string& error) {
  engine::TextFile file = engine::ReadTextFile(path);
  if (!file.ok) {
    error = "cannot read the level file " + path + ": " + file.reason;
    return false;
  }
  text = std::move(file.text);
  return true;
}

// A stop request (SIGTERM, SIGINT) ends the command at the next step; run_command.cpp says so on one line.
bool Stopping() { return engine::StopRequested(); }

// Stream formatting keeps the angle short in messages: 45 prints as 45, where std::to_string would
// give 45.000000.
std::string AimText(float degrees) {
  std::ostringstream text;
  text << degrees;
  return text.str();
}

// The --booster: once the board has settled, loaded into the launcher as its button does.
bool LoadBooster(Popvale::LevelHarness& harness, const std::string& name, std::string& error) {
  // The name is looked up before any frame is stepped, so a misspelt booster fails at once instead
  // of after the wait.
  const std::optional<Popvale::PurchasableBoosterBubbleType> type = LauncherBoosterNamed(name);
  const Popvale::GameLogic& rules = *harness.Scene().gameLogic;
  if (!type) {
    error = "no launcher booster named \"" + name + "\"";
    return false;
  }
  // A win or loss ends the wait as well as a settled board, so the flags must be looked at again
  // afterwards to tell which one happened.
  const bool settled =
      harness.StepUntil([&] { return harness.Settled() || rules.GameWon || rules.GameLost; }, kMaxFramesPerAim);
  // False with an empty error: the caller asks the harness whether it was stopped before using the
  // text.
  if (harness.Stopped()) return false;
  if (!settled || rules.GameWon || rules.GameLost) {
    error = "--booster " + name + " cannot be loaded: the level is not waiting for a shot";
    return false;
  }
  Popvale::PlayerBubbles& launcher = *harness.Scene().playerBubbles;
  launcher.CreatePurchasableBoosterBubble(*type);
  // The launcher's own flag tells whether the booster was loaded.
  if (!launcher.IsSpecialBubbleActive) {
    error = "--booster " + name + " was not taken by the launcher";
    return false;
  }
  return true;
}

// The --hold-aim press: once the board has settled, pressed, dragged to the angle and held (never released).
bool HoldAim(Popvale::LevelHarness& harness, float degrees, std::string& error) {
  const std::string which = "--hold-aim " + AimText(degrees);
  const Popvale::GameLogic& rules = *harness.Scene().gameLogic;
  const bool settled =
      harness.StepUntil([&] { return harness.Settled() || rules.GameWon || rules.GameLost; }, kMaxFramesPerAim);
  if (harness.Stopped()) return false;
  if (rules.GameWon || rules.GameLost) {
    error = which + " cannot be held: the level was " + (rules.GameWon ? "won" : "lost") + " before it";
    return false;
  }
  if (!settled) {
    error = "the board never settled before " + which;
    return false;
  }
  // Nothing here releases the press, so the frames RunShot steps next run with the aim still held.
  harness.Aim(harness.AimPointAt(degrees));
  return true;
}

// Plays the --aim shots one after another through the launcher's input path: each is released once the one
// before has landed and settled; the last one's release is the last frame stepped. False with the reason.
bool PlayAims(Popvale::LevelHarness& harness, const std::vector<float>& aims, std::string& error) {
  for (size_t index = 0; index < aims.size(); ++index) {
    const std::string which = "shot " + std::to_string(index + 1) + " (--aim " + AimText(aims[index]) + ")";
    const Popvale::GameLogic& rules = *harness.Scene().gameLogic;
    // Evaluating this steps the level. The first shot skips the wait, as RunShot has already had
    // StartPlay fill the launcher; with three aims there are two waits, before the second and the
    // third.
    const bool unsettled =
        index > 0 &&
        !harness.StepUntil([&] { return harness.Settled() || rules.GameWon || rules.GameLost; }, kMaxFramesPerAim);
    // Checked for every shot, as the one before may have ended the level and the wait also returns
    // on a win or loss.
    if (rules.GameWon || rules.GameLost) {
      error = which + " cannot be played: the level was " + (rules.GameWon ? "won" : "lost") + " before it";
      return false;
    }
    if (harness.Stopped()) return false;
    if (unsettled) {
      error = "the board never settled before " + which;
      return false;
    }
    // Kept only to compare: if the launcher's last shot is still the same bubble after Shoot, the
    // shot was not taken. The pointer is never followed, so it does not matter what became of that
    // bubble.
    const Popvale::Bubble* before = harness.Scene().playerBubbles->LastShotBubble.Get();
    harness.Shoot(harness.AimPointAt(aims[index]));
    if (harness.Scene().playerBubbles->LastShotBubble.Get() == before) {
      error = which + " was not taken by the launcher (no shots left, or the level has ended)";
      return false;
    }
  }
  return true;
}

// An advert of the desktop host drawn over the level, shown through the host as the game asks for one: loaded
// first, then shown (the banner is shown by its request).
class ShotAdvert {
 public:
  explicit ShotAdvert(engine::Engine& engine)
      : host_({.answerDelayFrames = 1, .preloadDelayFrames = 1}), overlay_(engine.GetUi(), host_) {}

  // Asks the host for the advert and reports whether the overlay now has a view for it. The type
  // is one of the host's names, such as banner; the extra field is "0" to load and "1" to show.
  bool Show(const std::string& type) {
    const auto ask = [&](const char* extra) {
      host_.ShowAd(Nimbo::ToJson(Nimbo::NimboADSInfo{type, "", extra, type}));
    };
    ask("0");
    // A banner is complete after the first request, so there is no frame to wait for and no second
    // request.
    if (type == "banner") return overlay_.BannerView() != nullptr;
    // One host frame between loading and showing, in step with the one-frame delays given to the
    // host in the constructor.
    host_.OnFrame();
    ask("1");
    return overlay_.VideoView() != nullptr || overlay_.InterstitialView() != nullptr;
  }

 private:
  // Declared before the overlay, which is built from it: members are constructed in this order and
  // destroyed in reverse, so the host outlives the overlay.
  engine::host::AdvertHost host_;
  engine::host::AdvertOverlay overlay_;
};

// True when stocks, button presses or locks are given. The --booster option does not count,
// because LoadBooster hands its bubble straight to the launcher without the buttons.
bool UsesBoosters(const AppOptions& options) {
  return !options.boosterStock.empty() || !options.boosterPresses.empty() || !options.boosterLocked.empty();
}

// The booster buttons as the game connects them (the managers, the progress store's stocks, the shop), with the
// stocks and locks asked for.
void ConnectBoosters(Popvale::LevelHarness& harness, const AppOptions& options) {
  engine::World& world = harness.GetEngine().GetWorld();
  world.CreateObject("Canvas")->SetTag(Popvale::PopupManager::kCanvasTag);
  Popvale::Managers::Init(world);
  Popvale::LevelScene& scene = harness.Scene();
  if (Popvale::DataManager* data = Popvale::DataManager::Instance()) {
    // The position in the list is the booster type: 3, 0, 2 gives type 0 three, type 1 none and
    // type 2 two. Types past the end of the list keep the amount they had.
    for (size_t i = 0; i < options.boosterStock.size(); ++i) {
      data->SetBoosterAmount(Popvale::PurchasableBoosterBubbleType(i), options.boosterStock[i]);
    }
  }
  Popvale::ConnectBoosterShop(world, scene.boosters);
  if (!options.boosterLocked.empty() && scene.gameScreen->levelInfo && scene.boosters) {
    // A copy, so the locks change what the buttons are offered and not the level's own info.
    Popvale::LevelJsonInfo offered = *scene.gameScreen->levelInfo;
    // Indexed by booster type, so this order must match the enum's values: locking 0 and 3 clears
    // the super aim and circle bomb flags.
    bool* flags[] = {&offered.IsSuperAimAvailable, &offered.IsRainbowBombAvailable, &offered.IsHorizontalBombAvailable,
                     &offered.IsCircleBombAvailable, &offered.IsMissileBombAvailable};
    for (const int type : options.boosterLocked) {
      // Numbers outside 0 to 4 are ignored, which keeps the index inside the five flags.
      if (type >= 0 && type < 5) *flags[type] = false;
    }
    scene.boosters->Initialize(offered);
  }
}

// Taps a booster's button as a finger would (the harness's window is the 1080 x 1920 design).
void PressBooster(Popvale::LevelHarness& harness, int type) {
  Popvale::InGameBoostersWidget* widget = harness.Scene().boosters;
  engine::ui::UiButton* button = widget ? widget->Button(Popvale::PurchasableBoosterBubbleType(type)).View() : nullptr;
  // Without a widget or a button view the press is skipped silently and the picture is still made.
  if (!button) return;
  // The middle of the button in its own coordinates, carried to the root so that the position of
  // its parents counts too.
  const engine::Vec2 centre = button->LocalToRoot().Apply({button->Size().x / 2.0f, button->Size().y / 2.0f});
  // The tap counts y from the bottom and the UI from the top: a centre at y = 1800 of 1920 is
  // tapped at 120.
  harness.Runner().Tap({centre.x, engine::ui::kUiDesignSize.y - centre.y});
}

}  // namespace

// Makes the whole picture and returns the exit code: 0 once everything asked for is written, the
// usage code for the map scene, 1 for a failure or a stop. Locals are destroyed in reverse order,
// so the order of the declarations below matters.
int RunShot(const AppOptions& options) {
  if (options.scene == ShotScene::Map) {
    std::fputs("popvale shot: the level map is not available in this version; use --scene level or --scene gallery\n",
               stderr);
    return kUsageExitCode;
  }
  UseHeadlessVideo();
  const std::unique_ptr<engine::sdl::SdlSystem> sdl = engine::sdl::SdlSystem::Start();
  if (!sdl) return 1;
  // The desktop host without drawing; its account is kept beside the save, when there is one.
  HostSetupOptions hostOptions;
  hostOptions.dataFolder = options.savePath.empty() ? std::string() : engine::FolderOf(options.savePath);
  hostOptions.assetsDir = options.assetsDir;
  // The host and the engine get the same seed, 1 when none is given, so runs without a seed do not
  // differ by it.
  hostOptions.seed = options.seed.value_or(1);
  std::string hostError;
  const std::unique_ptr<InstalledHost> host = InstalledHost::Install(hostOptions, hostError);
  if (!host) return Fail(hostError);

  const ScreenSize size = options.size.value_or(ScreenSize{engine::sdl::kDesignWidth, engine::sdl::kDesignHeight});
  const std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
      SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return Fail(std::string("cannot make a picture of that size: ") + SDL_GetError());
  // Draws directly into the surface's pixels. Declared after the surface, so it is destroyed
  // before the memory it draws into.
  const std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(SDL_CreateSoftwareRenderer(surface.get()));
  if (!renderer) return Fail(std::string("cannot draw into the picture: ") + SDL_GetError());

  engine::EngineOptions engineOptions;
  engineOptions.seed = options.seed.value_or(1);
  engineOptions.assetsRoot = options.assetsDir.empty() ? engine::DefaultAssetsRoot() : options.assetsDir;
  engineOptions.prefsPath = options.savePath;  // empty: in memory, so a picture leaves no trace
  const int level = options.level.value_or(1);
  // These three come from BuildScreenShot and are drawn twice over: the world's sprites first,
  // then the engine's UI on top.
  const bool screen =
      options.scene == ShotScene::Loading || options.scene == ShotScene::Terms || options.scene == ShotScene::Levels;
  const char* sceneName = options.scene == ShotScene::Level     ? "level"
                          : options.scene == ShotScene::Ui      ? "ui"
                          : options.scene == ShotScene::Anim    ? "anim"
                          : options.scene == ShotScene::Loading ? "loading"
                          : options.scene == ShotScene::Terms   ? "terms"
                          : options.scene == ShotScene::Levels  ? "levels"
                                                                : "gallery";
  const std::string levelShown = options.levelFile.empty() ? std::to_string(level) : options.levelFile;
  // Logged before the scene is built, as some branches below move engineOptions into the engine
  // and leave nothing to read.
  engine::Log::Debug(
      std::string("shot: scene ") + sceneName + ", level " + levelShown + ", " + std::to_string(options.aims.size()) +
      " aimed shots, " + std::to_string(options.frames.value_or(1)) + " frames, " + std::to_string(size.width) + "x" +
      std::to_string(size.height) + ", seed " + std::to_string(engineOptions.seed) + ", assets " +
      engineOptions.assetsRoot + ", save " + (options.savePath.empty() ? std::string("in memory") : options.savePath) +
      ", out " + options.outPath);
  // A level plays through the harness (the launcher's own input path); the gallery needs only an engine.
  std::unique_ptr<Popvale::LevelHarness> harness;
  // Declared after the harness so it goes first: its overlay was built from the UI of the
  // harness's engine.
  std::unique_ptr<ShotAdvert> advert;
  std::unique_ptr<engine::Engine> galleryEngine;
  // Points into the harness and is set only for a level, so further down it also serves as the
  // test for drawing the HUD.
  Popvale::LevelScene* scene = nullptr;
  // Opened only by the branches that need text; it stays null for the gallery, which draws none.
  std::unique_ptr<engine::sdl::TextRenderer> text;
  std::vector<Popvale::CharacterLabel> labels;
  const int frames = options.frames.value_or(1);
  if (options.scene == ShotScene::Level) {
    text = engine::sdl::TextRenderer::Open(renderer.get());
    if (!text) return 1;
    Popvale::LevelHarnessOptions harnessOptions;
    harnessOptions.seed = engineOptions.seed;
    harnessOptions.assetsRoot = engineOptions.assetsRoot;
    harnessOptions.prefsPath = engineOptions.prefsPath;
    harnessOptions.scene.levelNumber = level;
    const std::string levelName = options.levelFile.empty() ? "level " + std::to_string(level) : options.levelFile;
    if (!options.levelFile.empty()) {
      std::string levelText;
      std::string error;
      if (!ReadLevelFile(options.levelFile, levelText, error)) return Fail(error);
      harnessOptions.scene.levelText = std::move(levelText);
    }
    harness = std::make_unique<Popvale::LevelHarness>(harnessOptions);
    scene = &harness->Scene();
    // Asked before the scene's own result, so a stop during loading is not reported as a level
    // that could not be loaded.
    if (Stopping()) return 1;
    if (!scene->ok()) return Fail(levelName + " could not be loaded: " + scene->error);
    // The UI (the level's HUD) lays out for the picture's shape, as a window's would.
    harness->GetEngine().GetUi().SetWindowSize(size.width, size.height);
    if (!harness->StartPlay(kMaxFillFrames)) {
      return harness->Stopped() ? 1 : Fail("the launcher of " + levelName + " never filled");
    }
    std::string error;
    // Connected before the first shot. Then the order is fixed: aims, button presses, the loaded
    // booster, the held aim, the advert. Each step acts on the level as the one before left it.
    if (UsesBoosters(options)) ConnectBoosters(*harness, options);
    if (!PlayAims(*harness, options.aims, error)) return harness->Stopped() ? 1 : Fail(levelName + ": " + error);
    for (const int type : options.boosterPresses) PressBooster(*harness, type);
    if (!options.booster.empty() && !LoadBooster(*harness, options.booster, error)) {
      return harness->Stopped() ? 1 : Fail(levelName + ": " + error);
    }
    if (options.holdAim && !HoldAim(*harness, *options.holdAim, error)) {
      return harness->Stopped() ? 1 : Fail(levelName + ": " + error);
    }
    if (!options.advert.empty()) {
      advert = std::make_unique<ShotAdvert>(harness->GetEngine());
      if (!advert->Show(options.advert)) return Fail("the host did not show the " + options.advert);
    }
    // The frame count starts here: the frames spent on filling the launcher, settling between
    // shots and loading a booster are not part of it.
    harness->StepFrames(frames);
  } else if (options.scene == ShotScene::Ui) {
    text = engine::sdl::TextRenderer::Open(renderer.get());
    if (!text) return 1;
    galleryEngine = std::make_unique<engine::Engine>(std::move(engineOptions));
    std::string error;
    if (!BuildUiShot(*galleryEngine, options, size, error)) return Fail(error);
  } else if (screen) {
    text = engine::sdl::TextRenderer::Open(renderer.get());
    if (!text) return 1;
    galleryEngine = std::make_unique<engine::Engine>(std::move(engineOptions));
    std::string error;
    if (!BuildScreenShot(*galleryEngine, options, error)) return Fail(error);
  } else if (options.scene == ShotScene::Anim) {
    text = engine::sdl::TextRenderer::Open(renderer.get());
    if (!text) return 1;
    galleryEngine = std::make_unique<engine::Engine>(std::move(engineOptions));
    const Popvale::CharacterScene character = Popvale::BuildCharacterScene(
        *galleryEngine, {options.skeleton, options.animation, options.shotTime.value_or(0.0f), options.sheet});
    if (!character.error.empty()) return Fail(character.error);
    // Copied out because the character scene ends with this branch, while the labels are drawn
    // after the sprites.
    labels = character.labels;
  } else {
    galleryEngine = std::make_unique<engine::Engine>(std::move(engineOptions));
    const Popvale::GalleryScene gallery = Popvale::BuildGalleryScene(*galleryEngine);
    if (!gallery.camera) return Fail("the gallery has no camera");
    for (int frame = 0; frame < frames && !Stopping(); ++frame) galleryEngine->Step();
  }
  // Covers stepping that a stop cut short in any of the branches above, before time is spent on
  // drawing.
  if (Stopping()) return 1;
  // Just one of the two owners exists by now: the harness for a level, the plain engine for
  // everything else.
  engine::World& world = harness ? harness->GetEngine().GetWorld() : galleryEngine->GetWorld();

  const engine::Rect area = engine::sdl::FitDesign({size.width, size.height}).DesignRectInWindow();
  const engine::Color background = engine::sdl::kBackgroundColor;
  SDL_SetRenderDrawColor(renderer.get(), Channel(background.r), Channel(background.g), Channel(background.b), 255);
  // Clears the whole surface, so when the picture's shape differs from the design's, the strips
  // outside the design area have the background colour too.
  SDL_RenderClear(renderer.get());
  // What is drawn is described as it is drawn, only when asked.
  std::optional<ShotDescription> description;
  if (!options.describePath.empty()) description.emplace(size.width, size.height, area);
  engine::sdl::SceneRenderer sceneRenderer(renderer.get(), MakeGameArt());
  if (options.scene == ShotScene::Ui) {
    engine::sdl::UiRenderer ui(renderer.get(), MakeGameArt(), text.get());
    ui.DrawIntoSurface(surface.get());
    ui.DrawRoot(galleryEngine->GetUi(), {size.width, size.height});
    if (description) description->AddUi(galleryEngine->GetUi());
  } else {
    // A level's backdrop reaches round the design too, as in the window.
    if (options.scene == ShotScene::Level) {
      sceneRenderer.DrawSurround(Popvale::Playfield::kBackdropSprite, area, size.width, size.height);
    }
    sceneRenderer.Draw(world, area);
    if (description) description->AddSprites(world);
  }
  if (screen) {
    engine::sdl::UiRenderer ui(renderer.get(), MakeGameArt(), text.get());
    ui.DrawRoot(galleryEngine->GetUi(), {size.width, size.height});
    if (description) description->AddUi(galleryEngine->GetUi());
  }
  if (scene) {
    // The level's HUD is part of the UI, with an advert over it when one is shown.
    engine::sdl::UiRenderer ui(renderer.get(), MakeGameArt(), text.get());
    ui.DrawIntoSurface(surface.get());
    ui.DrawRoot(harness->GetEngine().GetUi(), {size.width, size.height});
    if (description) description->AddUi(harness->GetEngine().GetUi());
  } else if (advert) {
    engine::sdl::UiRenderer ui(renderer.get(), MakeGameArt(), text.get());
    ui.DrawIntoSurface(surface.get());
    ui.DrawRoot(harness->GetEngine().GetUi(), {size.width, size.height});
    if (description) description->AddUi(harness->GetEngine().GetUi());
  }
  // Picture pixels per design pixel: a design area 540 wide gives 0.5, so a label at x = 100 lands
  // 50 pixels right of the area's edge.
  const float designScale = area.width / float(engine::sdl::kDesignWidth);
  constexpr engine::Color kLabelColor = {0.92f, 0.9f, 1.0f, 1.0f};
  std::vector<HudText> labelTexts;
  for (const Popvale::CharacterLabel& label : labels) {
    const float x = area.x + label.x * designScale;
    const float y = area.y + label.y * designScale;
    // Labels shrink with the picture but not below 12 pixels: a scale of 0.5 gives 18, while 0.25
    // would give 9 and is raised to 12.
    const int pixels = std::max(12, int(36.0f * designScale));
    // The text renderer is not null here, because only the character branch fills the labels and
    // it opens the renderer first.
    text->Draw(label.text, x, y, pixels, kLabelColor);
    if (description) {
      const engine::sdl::TextSize measured = text->Measure(label.text, pixels);
      labelTexts.push_back({label.text, {x, y, float(measured.width), float(measured.height)}, float(pixels),
                            kLabelColor});
    }
  }
  if (description && !labels.empty()) description->AddTexts("label", labelTexts);
  SDL_RenderPresent(renderer.get());  // runs the queued drawing into the surface

  std::string png;
  std::string error;
  if (!EncodePng(surface.get(), png, error)) return Fail("cannot encode the picture as PNG: " + error);
  // A picture of a run cut short is not the picture asked for.
  if (Stopping()) return 1;
  const engine::OutputFileResult written = engine::WriteOutputFile(options.outPath, png);
  if (!written.ok) return Fail("cannot write " + options.outPath + ": " + written.error);
  // Written after the picture, so if this fails the command returns 1 although the PNG is already
  // in place.
  if (description) {
    const engine::OutputFileResult described = engine::WriteOutputFile(options.describePath, description->Json());
    if (!described.ok) return Fail("cannot write " + options.describePath + ": " + described.error);
  }
  return 0;
}

}  // namespace app
