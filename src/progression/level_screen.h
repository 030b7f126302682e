#pragma once
// The controller of "LevelScreen": a list of the levels as a column of buttons in its own UI view. Each button shows
// "Level N" and, for a level won before, its stars from "level_stars_N" (0 to 3). A click stores the level as
// "last_selected_level" (what the level scene plays) and loads "GameScreen" through ScenesManager.LoadSceneASync;
// further clicks are ignored while that load runs.

#include <vector>

#include "progression/base_screen.h"

namespace engine::ui {
class UiButton;
class UiObject;
}  // namespace engine::ui

namespace Popvale {

class LevelScreen : public engine::SceneComponentOf<LevelScreen, BaseScreen> {
 public:
  static constexpr const char* kComponentName = "LevelScreen";
  // Buttons in one column; more levels start a new column beside it.
  static constexpr int kButtonsPerColumn = 10;

  // The level list's buttons, level 1 first (named "level_N").
  const std::vector<engine::ui::UiButton*>& LevelButtons() const { return buttons_; }
  // Level N's stars as shown: the stored "level_stars_N", 0 when it was never won.
  int ShownStars(int level) const;

  void Start() override;
  void OnDestroy() override;
  // Starts level N as its button does.
  void PlayLevel(int level);

  // Builds the view for `levelCount` levels into the engine's UI root.
  void BuildView(int levelCount);

 private:
  engine::ui::UiObject* view_ = nullptr;
  std::vector<engine::ui::UiButton*> buttons_;
  bool starting_ = false;
};

}  // namespace Popvale
