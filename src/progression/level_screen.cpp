/*
 * Lays the levels out as buttons in columns and turns a click into a stored level number and a
 * scene load. BuildView reads the stars through ShownStars and wires each button to PlayLevel. The
 * UI root owns the view and with it the buttons; view_ and buttons_ only point into it, so
 * OnDestroy removes the view and clears both.
 */
#include "progression/level_screen.h"

#include <algorithm>
#include <memory>
#include <string>

#include "level/game_screen.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_text.h"
#include "progression/game_scenes.h"
#include "progression/scenes_manager.h"
#include "progression/screen_ui.h"

namespace Popvale {

namespace {

constexpr engine::Vec2 kButtonSize = {520.0f, 140.0f};
constexpr float kButtonGap = 24.0f;
constexpr float kColumnGap = 40.0f;
// A full column is 10 * 140 + 9 * 24 = 1616 units high, so it reaches from 300 down to 1916.
constexpr float kListTop = 300.0f;
constexpr float kStarSize = 44.0f;
constexpr int kMaxStars = 3;

std::string StarsKey(int level) { return "level_stars_" + std::to_string(level); }

}  // namespace

int LevelScreen::ShownStars(int level) const {
  // A stored 5 shows as 3 and a negative value as 0.
  return std::clamp(GetEngine().Prefs().GetInt(StarsKey(level), 0), 0, kMaxStars);
}

void LevelScreen::Start() { BaseScreen::Start(); }

void LevelScreen::PlayLevel(int level) {
  ScenesManager* scenes = ScenesManager::Instance();
  // Checked before the store is written, so a second click cannot change the level that the
  // running load will play. starting_ is not cleared again in this class.
  if (starting_ || !scenes || scenes->IsLoadingAsync()) return;
  starting_ = true;
  GetEngine().Prefs().SetInt(GameScreen::kLastSelectedLevelKey, level);
  scenes->LoadSceneASync(kGameScreenScene);
}

void LevelScreen::BuildView(int levelCount) {
  using screen_ui::AddButton;
  using screen_ui::AddImage;
  using screen_ui::AddText;
  engine::ui::UiRoot& root = GetEngine().GetUi();
  const engine::Vec2 size = root.Size();
  auto view = std::make_unique<engine::ui::UiComponent>();
  view->SetName("LevelScreen");
  view->SetSize(size);
  view->SetRelations(engine::ui::kRelateSize);
  AddImage(*view, "bg", "UI_LoadingBack", {0.0f, 0.0f}, size)->SetRelations(engine::ui::kRelateSize);
  const engine::Color outline = {0.106f, 0.247f, 0.604f, 1.0f};
  AddText(*view, "txt_title", "Levels", {0.0f, 120.0f}, {size.x, 140.0f},
          {96.0f, engine::Color::White(), outline, 6.0f})
      ->SetRelations(engine::ui::kRelateWidth);

  // Rounds up: 25 levels give (25 + 9) / 10 = 3 columns, 20 give 2. The minimum of 1 keeps
  // listWidth from going negative when there are no levels.
  const int columns = std::max(1, (levelCount + kButtonsPerColumn - 1) / kButtonsPerColumn);
  const float listWidth = float(columns) * kButtonSize.x + float(columns - 1) * kColumnGap;
  auto list = std::make_unique<engine::ui::UiComponent>();
  list->SetName("list");
  list->SetSize({listWidth, size.y - kListTop});
  list->SetPosition({(size.x - listWidth) * 0.5f, kListTop});
  list->SetRelations(engine::ui::kRelateCenterX | engine::ui::kRelateHeight);
  const screen_ui::TextLook title = {56.0f, engine::Color::White(), {0.106f, 0.247f, 0.604f, 1.0f}, 4.0f};
  buttons_.clear();
  for (int level = 1; level <= levelCount; ++level) {
    const int index = level - 1;
    // Fills a column from top to bottom, then the next: level 12 has index 11, so column 1 and row
    // 1, at x 560 and y 164.
    const engine::Vec2 pos = {float(index / kButtonsPerColumn) * (kButtonSize.x + kColumnGap),
                              float(index % kButtonsPerColumn) * (kButtonSize.y + kButtonGap)};
    const int stars = ShownStars(level);
    engine::ui::UiButton* button = AddButton(*list, "level_" + std::to_string(level),
                                             stars > 0 ? "UI_ButtonGreen" : "UI_ButtonBlue", pos, kButtonSize,
                                             "Level " + std::to_string(level), title);
    if (engine::ui::UiObject* label = button->GetChild("title")) {
      label->SetSize({kButtonSize.x, kButtonSize.y - kStarSize});
    }
    for (int star = 0; star < kMaxStars; ++star) {
      // Centres the row: (520 - 132) / 2 = 194, so the stars start at 194, 238 and 282.
      const float x = (kButtonSize.x - float(kMaxStars) * kStarSize) * 0.5f + float(star) * kStarSize;
      AddImage(*button, "star" + std::to_string(star + 1), star < stars ? "UI_Star" : "UI_StarEmpty",
               {x, kButtonSize.y - kStarSize - 12.0f}, {kStarSize, kStarSize})
          ->SetTouchable(false);
    }
    // The handler holds a raw this, so the buttons must not outlive the screen; OnDestroy removes
    // them with the view.
    button->onClick = [this, level](engine::ui::UiButton&) { PlayLevel(level); };
    buttons_.push_back(button);
  }
  view->AddChild(std::move(list));
  view_ = root.AddView(std::move(view));
}

void LevelScreen::OnDestroy() {
  if (!view_) return;
  GetEngine().GetUi().RemoveView(view_);
  view_ = nullptr;
  buttons_.clear();
}

}  // namespace Popvale
