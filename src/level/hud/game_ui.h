#pragma once
// The level's HUD: one view of the UI toolkit, the size of the 1080 x 1920 design and centred on the UI root as
// the level's camera is centred in the window, so world points and HUD points line up.
//
// Layout (design pixels, y down): a band across the top, kBandHeight high and drawn opaque, that the board's
// bubbles pass under: the shots left on a badge at its left, the score over the progress bar with its three star
// markers in the middle, the goals at its right. Under the band, over the board: the floating scores and the
// combo number. The view takes no press, so the launcher gets every press, the band's too.
//
// It only presents what the rules and the launcher report (LevelHud) and what the goal events count; it feeds
// nothing back. The level screen sets it up for each attempt (SetUpLevel) and clears it before a restart
// (Reset). Its animations (the shots-left pulse, the combo, the floating scores) advance with the game's time in
// Update.

#include <memory>
#include <vector>

#include "level/hud/hud_counters.h"
#include "level/hud/level_goals_widget.h"
#include "level/hud/score_text_pool.h"
#include "level/hud/score_widget.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "rules/hud_port.h"

namespace engine {
class Camera;
}
namespace engine::ui {
class UiComponent;
}

namespace Popvale {

struct LevelInfo;
class ObjectPool;

class GameUi : public engine::SceneComponentOf<GameUi>, public LevelHud {
 public:
  static constexpr const char* kComponentName = "GameUi";
  static constexpr const char* kViewName = "GameUi";
  static constexpr float kBandHeight = 240.0f;

  GameUi();
  ~GameUi() override;

  // The camera whose view the HUD lies over (world points of the floating scores and the combo).
  void SetCamera(engine::Camera* camera) { camera_ = camera; }

  // A new attempt: ScoreWidget.Fill with the level's stars, the goal widgets built (LevelGoalsWidget.Initialize).
  void SetUpLevel(const LevelInfo& levelInfo, const std::vector<ObjectPool*>& randomizedBubblePrefabs);
  // Before a restart: the goal widgets go, the floating scores go back to their pool, the combo hides.
  void Reset();

  void ShowScore(int points, engine::Vec3 position, int score) override;
  void ShowCombo(int combo, engine::Vec3 position) override;
  void ShowShotsLeft(int shots, bool endSequence) override;

  // The HUD point (design pixels of the view, y down) that shows a world point.
  engine::Vec2 WorldToHud(engine::Vec3 world) const { return WorldToHud(camera_, world); }
  // The same through any camera (none: the world point's x and y as they are).
  static engine::Vec2 WorldToHud(const engine::Camera* camera, engine::Vec3 world);

  engine::ui::UiComponent* View() const { return view_; }
  const ScoreWidget& Score() const { return score_; }
  const LevelGoalsWidget& Goals() const { return goals_; }
  const BubbleAmountNumber& ShotsLeft() const { return shotsLeft_; }
  const ComboNumber& Combo() const { return combo_; }
  const ScoreTextPool& FloatingScores() const { return floatingScores_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void BuildView();

  engine::Camera* camera_ = nullptr;
  engine::ui::UiComponent* view_ = nullptr;
  ScoreWidget score_;
  LevelGoalsWidget goals_;
  BubbleAmountNumber shotsLeft_;
  ComboNumber combo_;
  ScoreTextPool floatingScores_;
};

}  // namespace Popvale
