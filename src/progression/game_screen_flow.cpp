/*
 * Update carries a level through three stages: it starts play, pays a first win, then waits out
 * the result pause before leaving. Each stage has its own member as a latch, so it happens once
 * although Update runs each frame. Both the keys and the end of the pause go through Leave, where
 * leaving_ lets a single fade start. ResultLine changes nothing: it derives its text from the
 * rules and the screen each time it is asked.
 */
#include "progression/game_screen_flow.h"

#include "board/bubble_factory.h"
#include "board/level_info.h"
#include "game/play_manager.h"
#include "level/game_screen.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "progression/data_manager.h"
#include "progression/game_scenes.h"
#include "progression/transition.h"
#include "rules/game_logic.h"
#include "shooting/player_bubbles.h"

namespace Popvale {

namespace {

// The level's shuffled colours are read and deleted when play starts (the goals popup's step), so the next level
// shuffles its own.
void ForgetShuffledColours(engine::PrefsStore& prefs) {
  // The count has to be read before it is deleted, as it tells how many numbered keys exist. A
  // count of 3 removes the keys ending in 0, 1 and 2, then the count itself.
  const int count = prefs.GetInt(BubbleFactory::kNumAvailableColorsKey);
  for (int i = 0; i < count; ++i) prefs.DeleteKey(BubbleFactory::kAvailableColorKeyPrefix + std::to_string(i));
  prefs.DeleteKey(BubbleFactory::kNumAvailableColorsKey);
}

}  // namespace

std::string GameScreenFlow::ResultLine() const {
  const GameLogic* logic = scene.gameLogic;
  const GameScreen* screen = scene.gameScreen;
  if (!logic || !screen) return "";
  const int level = screen->levelInfo ? screen->levelInfo->Number : screen->LevelNum;
  // Between the winning move and the opening of the win popup the result is still empty; a loss
  // needs no popup.
  if (logic->GameWon && screen->IsWinPopupOpen()) return "level " + std::to_string(level) + " won";
  if (logic->GameLost) return "level " + std::to_string(level) + " lost";
  return "";
}

void GameScreenFlow::Leave() {
  if (leaving_) return;
  leaving_ = true;
  Transition::LoadLevel(GetGameObject()->GetWorld(), kLevelScreenScene);
}

void GameScreenFlow::Update() {
  engine::Engine& engine = GetGameObject()->GetWorld().GetEngine();
  const engine::Input& input = engine.GetInput();
  // Tested ahead of scene.ok(), so the player can go back even from a level whose scene is not
  // usable or whose start is held.
  if (input.GetKeyDown(engine::Key::Escape) || input.GetKeyDown(engine::Key::Backspace)) {
    Leave();
    return;
  }
  if (!scene.ok() || leaving_) return;
  // A popup open over the level (one that came across the load) holds the start, as the goals popup would.
  const bool popupHolds = scene.playManager && !scene.playManager->IsCanShoot();
  if (!started_ && !popupHolds && scene.playerBubbles && scene.playerBubbles->CurrentBubble && scene.gameLogic) {
    ForgetShuffledColours(engine.Prefs());
    scene.gameLogic->StartGame();
    started_ = true;
    return;
  }
  if (!started_ || !scene.gameScreen || !scene.gameScreen->IsLevelOver()) return;
  // The latch is set whether or not this is a first win, so firstWin is looked at once per level.
  // gameLogic needs no check here because started_ becomes true only after it was found.
  if (!rewarded_ && scene.gameLogic->GameWon) {
    rewarded_ = true;
    if (DataManager* data = DataManager::Instance(); data && scene.gameLogic->firstWin) data->RewardFirstWin();
  }
  const double now = engine.GetTime().unscaledTime;
  // A negative value means no result has been seen yet. A level found over at 20.0 stores 20.0 and
  // leaves in the first frame at 21.5 or later.
  if (resultSince_ < 0.0) {
    resultSince_ = now;
  } else if (now - resultSince_ >= kResultPause) {
    Leave();
  }
}

}  // namespace Popvale
