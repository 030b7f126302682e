#include "storm/storm_episode.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "app/desktop_game.h"
#include "game/sound_player.h"
#include "platform/core/random.h"
#include "platform/core/wall_clock.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/sdl/sdl_events.h"
#include "platform/ui/ui_root.h"
#include "storm/storm_drawing.h"
#include "storm/storm_game.h"
#include "storm/storm_player.h"

namespace storm {

namespace {

using engine::sdl::PixelSize;

// The window sizes an episode starts with; F11 switches to kFullscreen and back.
constexpr PixelSize kStartSizes[] = {{540, 960}, {360, 640}, {450, 800}, {640, 480}, {300, 700}};
constexpr PixelSize kFullscreen = {960, 540};
// As large as any window the storm makes (the player's resizes included).
constexpr PixelSize kLargest = {960, 960};
// A calendar start (2026-03-01 10:00 UTC) and the spread of dates an episode may begin at.
constexpr int64_t kFirstDay = 1772359200;
constexpr int kDaysSpread = 400;
constexpr int kFramesPerSecond = 60;
constexpr float kPaintedShare = 0.25f;
// How often the player turns restless: a level played from the list is mostly played to its end; one played
// directly is restarted and switched much more.
constexpr float kFlowTurnRestless = 1.0f / 6000.0f;
constexpr float kDirectTurnRestless = 1.0f / 1200.0f;

// Seeds for the parts of an episode, drawn from its own.
uint64_t PartSeed(uint64_t seed, uint64_t part) {
  uint64_t z = seed + part * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The game, the translator of its engine's input and the window state the loop keeps for it.
class Session {
 public:
  Session(const EpisodeOptions& options, Reach& reach)
      : options_(options),
        reach_(reach),
        random_(PartSeed(options.seed, 1)),
        player_(PartSeed(options.seed, 2), options.direct ? kDirectTurnRestless : kFlowTurnRestless) {
    clock_ = std::make_shared<engine::ManualWallClock>(kFirstDay + int64_t(random_.Range(0, kDaysSpread)) * 86400,
                                                       random_.Range(-12, 15) * 3600);
    window_ = kStartSizes[random_.Range(0, int(std::size(kStartSizes)))];
    level_ = random_.Range(1, app::kShippedLevels + 1);
    reach_.direct = options_.direct;
  }

  bool Run() {
    drawing_ = Drawing::Open(kLargest);
    if (!drawing_) return false;
    // The rules' sounds go to a device that plays nothing, asked whether sound is on as the window's does.
    const auto previous = Popvale::SoundPlayer::SetDevice([this](std::string_view) {
      if (game_) game_->SoundEnabled();
    });
    Launch();
    for (long long frame = 0; frame < options_.frames; ++frame) {
      RunFrame();
      reach_.frame = frame + 1;
      if (reach_.frame == kCheckpointFrames) reach_.checkpointDigest = reach_.digest;
    }
    game_.reset();
    Popvale::SoundPlayer::SetDevice(previous);
    return true;
  }

 private:
  void Launch() {
    game_.reset();  // the old game ends before the new one opens the save
    GameOptions game;
    game.start = options_.direct ? Start::Level : Start::Flow;
    game.level = level_;
    game.seed = PartSeed(options_.seed, 3 + uint64_t(reach_.launches));
    game.savePath = (std::filesystem::path(options_.saveFolder) / "prefs.dat").string();
    game.wallClock = clock_;
    game_ = OpenGame(game);
    ++reach_.launches;
    restartsBefore_ += lastRestarts_;
    changesBefore_ += std::max(0, lastLoads_ - 1);
    lastRestarts_ = 0;
    lastLoads_ = 0;
    Bind(game_->GetEngine());
  }

  // A new engine: events go to its input (the fingers down are forgotten), its UI lays out for the window.
  void Bind(engine::Engine& engine) {
    translator_ = std::make_unique<engine::sdl::EventTranslator>(engine.GetInput());
    engine.GetUi().SetTextMeasurer(&drawing_->Text());
    engine.SetDrawHook([this] { drawing_->Draw(*game_, window_, paint_); });
    rootWindow_ = {};
  }

  void RunFrame() {
    const Screen screen = Look(*game_, window_);
    Note(screen);
    const std::vector<SDL_Event> events = player_.NextFrame(screen);
    Digest(screen, events);
    translator_->SetEscapeQuits(game_->EscapeQuits());
    bool quit = false;
    for (const SDL_Event& event : events) {
      if (event.type == SDL_KEYDOWN && event.key.repeat == 0) Count(engine::sdl::KeyFromSdl(event.key.keysym.sym));
      switch (translator_->Translate(event, engine::sdl::FitDesign(window_))) {
        case engine::sdl::FrameRequest::Quit: quit = true; break;
        case engine::sdl::FrameRequest::ToggleFullscreen: ToggleFullscreen(); break;
        case engine::sdl::FrameRequest::None: break;
      }
      if (quit) break;
    }
    if (player_.Window().resize) window_ = player_.Window().size;
    if (quit) {
      // Relaunched a little later, sometimes a day or two.
      clock_->Advance(random_.Value() < 0.2f ? random_.Range(1, 72) * 3600 : random_.Range(1, 120));
      Launch();
      return;
    }
    if (!(window_ == rootWindow_)) {
      game_->GetEngine().GetUi().SetWindowSize(window_.width, window_.height);
      rootWindow_ = window_;
    }
    // Every frame is described; about one in four is drawn, as many as the time allows.
    paint_ = random_.Value() < kPaintedShare;
    game_->GetEngine().Step();
    if (++framesThisSecond_ == kFramesPerSecond) {
      framesThisSecond_ = 0;
      clock_->Advance(1);
    }
    if (engine::Engine* next = game_->AfterFrame()) Bind(*next);
    lastRestarts_ = game_->Restarts();
    lastLoads_ = game_->Loads();
    reach_.restarts = restartsBefore_ + lastRestarts_;
    reach_.levelChanges = changesBefore_ + std::max(0, lastLoads_ - 1);
    reach_.presses = player_.Presses();
  }

  void ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    if (fullscreen_) {
      windowed_ = window_;
      window_ = kFullscreen;
    } else {
      window_ = windowed_;
    }
  }

  // Folds what the player saw and did this frame into the episode's digest (FNV-1a), so a replay can be checked.
  void Digest(const Screen& screen, const std::vector<SDL_Event>& events) {
    const auto fold = [this](const void* data, size_t size) {
      const auto* bytes = static_cast<const unsigned char*>(data);
      for (size_t i = 0; i < size; ++i) reach_.digest = (reach_.digest ^ bytes[i]) * 0x100000001B3ull;
    };
    fold(&screen.place, sizeof(screen.place));
    for (const engine::Vec2 button : screen.buttons) fold(&button, sizeof(button));
    if (screen.launcher) fold(&*screen.launcher, sizeof(*screen.launcher));
    for (const SDL_Event& event : events) fold(&event, sizeof(event));
    fold(lastLine_.data(), lastLine_.size());
  }

  void Count(engine::Key key) {
    if (key == engine::Key::Unknown) return;
    ++reach_.keys[size_t(key)];
    if (place_ == Place::Level) ++reach_.levelKeys[size_t(key)];
  }

  void Note(const Screen& screen) {
    place_ = screen.place;
    if (screen.place == Place::Terms) reach_.terms = true;
    if (screen.place == Place::LevelList) reach_.levelList = true;
    const app::HudFrame hud = game_->Hud();
    if (screen.place == Place::Level && hud.levelNumber > 0 && hud.levelNumber < 32) {
      reach_.levels |= 1u << hud.levelNumber;
    }
    const std::string line = game_->OverlayLine();
    if (line != lastLine_) {
      if (line.ends_with(" won")) ++reach_.won;
      if (line.ends_with(" lost")) ++reach_.lost;
      lastLine_ = line;
    }
  }

  const EpisodeOptions& options_;
  Reach& reach_;
  engine::Random random_;
  Player player_;
  std::shared_ptr<engine::ManualWallClock> clock_;
  std::unique_ptr<Drawing> drawing_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<engine::sdl::EventTranslator> translator_;
  PixelSize window_;
  PixelSize windowed_;
  PixelSize rootWindow_;
  bool fullscreen_ = false;
  bool paint_ = true;
  int level_ = 1;
  int framesThisSecond_ = 0;
  Place place_ = Place::Loading;
  std::string lastLine_;
  int restartsBefore_ = 0;
  int changesBefore_ = 0;
  int lastRestarts_ = 0;
  int lastLoads_ = 0;
};

}  // namespace

bool RunEpisode(const EpisodeOptions& options, Reach& reach) {
  Session session(options, reach);
  return session.Run();
}

}  // namespace storm
