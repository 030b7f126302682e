/*
 * Plays a fixed script against the game's progression code, with each frame's action chosen by the
 * frame number and the stored progress. The constructor reads the last frame number from the save
 * and sets a manual clock to match; RunFrame advances both, takes one turn of a four-frame cycle
 * and steps the engine. SnapshotOf turns the store into text, so two sessions at the same frame
 * can be compared. RunProgressSession wraps this in a command that loops until the process is
 * killed.
 */
#include "app/progress_session.h"

#include <bit>
#include <cstdio>
#include <string_view>

#include "board/config/table_source.h"
#include "board/int32_numbers.h"
#include "platform/core/wall_clock.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "progression/check_for_free_lives.h"
#include "progression/data_manager.h"
#include "progression/lives_system.h"
#include "progression/preference_keys.h"

namespace app {

namespace {
// 2026-01-01 00:00 UTC: the session's wall clock reads this plus the frame number in seconds.
constexpr int64_t kSessionEpoch = 1767225600;
constexpr int kLevels = 30;
constexpr int kCoinPack = 300;
}  // namespace

ProgressSession::ProgressSession(const std::string& savePath, const std::string& assetsDir) {
  clock_ = std::make_shared<engine::ManualWallClock>(kSessionEpoch);
  engine::EngineOptions options;
  options.prefsPath = savePath;
  options.assetsRoot = assetsDir;
  options.wallClock = clock_;
  engine_ = std::make_unique<engine::Engine>(std::move(options));
  Popvale::SetTableSource(std::make_shared<Popvale::ResourcesTableSource>(engine_->GetResources()));
  frame_ = engine_->Prefs().GetInt(kSessionFrameKey, 0);
  // A save stopped at frame 120 resumes at the epoch plus 120 seconds, the time an uninterrupted
  // run would read.
  clock_->Set(kSessionEpoch + frame_);
  coins_ = std::make_unique<Popvale::CoinsSystem>();
  engine::World& world = engine_->GetWorld();
  data_ = world.CreateObject("DataManager")->AddComponent<Popvale::DataManager>();
  lives_ = world.CreateObject("Lives")->AddComponent<Popvale::CheckForFreeLives>();
  lives_->Coins = coins_.get();
}

ProgressSession::~ProgressSession() = default;

void ProgressSession::RunFrame() {
  using Booster = Popvale::PurchasableBoosterBubbleType;
  ++frame_;
  clock_->Set(kSessionEpoch + frame_);
  engine::PrefsStore& prefs = engine_->Prefs();
  const int step = int(frame_ / 4);
  switch (frame_ % 4) {
    case 0: {  // buy a booster, or coins when short
      const Booster booster = Booster(step % Popvale::kPurchasableBoosterBubbleTypeCount);
      if (data_->BuyProps(booster, -1) < 0) coins_->BuyCoins(*data_, kCoinPack);
      break;
    }
    case 1: {  // win a level: first wins pay 50 coins, replays store only better stars
      // 7 and 30 share no factor, so 30 steps in a row reach each level once: steps 0, 1 and 2
      // give levels 1, 8 and 15.
      const int level = 1 + (step * 7) % kLevels;
      const int stars = 1 + (step % 3);
      if (data_->IsFirstPlayForLevel(level)) {
        data_->SetCoins(Popvale::SaturatingAdd(data_->Coins(), 50));
        data_->PassLevel(level, stars, 1000 * stars);
      } else if (stars > data_->GetLevelStars(level)) {
        data_->PassLevel(level, stars, 1000 * stars);
      }
      const std::string_view nextLevel = Popvale::prefs_keys::kNextLevel;
      // Levels are won out of order, so the stored value may only rise: after level 29 stores 30,
      // winning level 6 leaves it alone.
      if (prefs.GetInt(nextLevel) < level + 1) prefs.SetInt(nextLevel, level + 1);
      break;
    }
    case 2:  // lose a level, or buy lives back when none are left
      if (data_->Lives() > 0) {
        lives_->RemoveLife();
      } else if (data_->Coins() >= data_->gameConfig.ExtraBubblesCost()) {
        lives_->RefillLives();
      }
      break;
    default:
      break;
  }
  // Written before Step, so the save made there holds the frame number together with that frame's
  // changes; a restart then neither repeats nor skips an action.
  prefs.SetInt(kSessionFrameKey, int32_t(frame_));
  engine_->Step();
}

std::map<std::string, std::string> ProgressSession::Snapshot() const { return SnapshotOf(engine_->Prefs()); }

std::map<std::string, std::string> SnapshotOf(const engine::PrefsStore& store) {
  std::map<std::string, std::string> snapshot;
  for (const auto& [key, value] : store.Values()) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
      snapshot[key] = "i:" + std::to_string(*i);
    } else if (const float* f = std::get_if<float>(&value)) {
      // The raw bits compare exactly, with no rounding: 1.0f becomes f:1065353216.
      snapshot[key] = "f:" + std::to_string(std::bit_cast<uint32_t>(*f));
    } else {
      snapshot[key] = "s:" + std::get<std::string>(value);
    }
  }
  return snapshot;
}

int RunProgressSession(int argc, const char* const* argv) {
  std::string save;
  std::string assets = POPVALE_DEFAULT_ASSETS;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // An option given last, with no value after it, falls through to the usage error.
    if ((arg == "--save" || arg == "--assets") && i + 1 < argc) {
      (arg == "--save" ? save : assets) = argv[++i];
    } else {
      std::fprintf(stderr, "usage: popvale %s --save FILE [--assets DIR]\n", kProgressSessionCommand);
      return 2;
    }
  }
  if (save.empty()) {
    std::fprintf(stderr, "popvale %s: --save FILE is required\n", kProgressSessionCommand);
    return 2;
  }
  ProgressSession session(save, assets);
  std::fputs("ready\n", stdout);
  // The loop below never ends and a piped stdout is buffered, so without the flush a waiting
  // parent would not see the line.
  std::fflush(stdout);
  while (true) session.RunFrame();
}

}  // namespace app
