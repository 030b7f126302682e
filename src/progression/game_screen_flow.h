#pragma once
// What carries a level of the "GameScreen" scene from its start to the way back to the level list, until the
// intro and the result popups do it:
//   - play starts (GameLogic::StartGame) in the first frame after the launcher holds a bubble while no popup
//     holds the shoot flag down (a popup spanning the load holds the start until it closes); the level's
//     shuffled colours ("num_available_colors", "available_colors_{0}") are deleted then, as the goals popup does;
//   - once the level is won with its win popup open, a first win pays its reward (DataManager::RewardFirstWin);
//   - once the level is over (lost, or won with its win popup open) ResultLine() says so, and kResultPause
//     seconds (unscaled) later the level list loads through the fade;
//   - Esc or Backspace goes back to the level list through the fade at once.
// Only one fade starts, whichever comes first.

#include <string>

#include "level/level_scene.h"
#include "platform/scene/component.h"

namespace Popvale {

class GameScreenFlow : public engine::SceneComponentOf<GameScreenFlow> {
 public:
  static constexpr const char* kComponentName = "GameScreenFlow";
  static constexpr double kResultPause = 1.5;

  // The level scene as built; its context lives as long as the scene.
  LevelScene scene;

  bool Started() const { return started_; }
  bool Leaving() const { return leaving_; }
  // "level N won" once the win popup opened, "level N lost" once the rules decided, else "".
  std::string ResultLine() const;

  void Update() override;

 private:
  void Leave();

  bool started_ = false;
  bool leaving_ = false;
  bool rewarded_ = false;
  double resultSince_ = -1.0;
};

}  // namespace Popvale
