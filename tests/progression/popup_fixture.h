#pragma once
// A headless engine with the shipped assets, a persistent managers object (PlayManager and PopupManager) and two
// plain scenes with a "Canvas" and a "Screen" object, plus the fakes of the popups' seams.

#include <string>
#include <utility>
#include <vector>

#include "game/play_manager.h"
#include "platform/engine/headless_runner.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_object.h"
#include "platform/ui/ui_root.h"
#include "progression/popups/popup_manager.h"
#include "progression/popups/popup_ports.h"

namespace Popvale::popup_test {

struct FakeSensers : ISensersHelper {
  std::vector<std::pair<std::string, std::string>> windows;
  std::vector<std::pair<std::string, std::string>> buttons;
  void OnWindowShow(std::string_view name, std::string_view path) override { windows.emplace_back(name, path); }
  void OnButtonClick(std::string_view name, std::string_view path) override { buttons.emplace_back(name, path); }
};

struct FakeBrowser : IUrlOpener {
  std::vector<std::string> opened;
  void OpenUrl(const std::string& url) override { opened.push_back(url); }
};

// Every scene of the fixture: a canvas for the backdrops and a screen object for ParentScreen.
inline void BuildPlainScene(engine::Engine& engine) {
  engine.GetWorld().CreateObject("Canvas")->SetTag(PopupManager::kCanvasTag);
  engine.GetWorld().CreateObject("Screen")->SetTag(PopupManager::kScreenTag);
}

// Adds the persistent managers object to an engine that may already hold a PlayManager (the level scene's).
inline PopupManager* AddPopupManager(engine::Engine& engine) {
  engine::World& world = engine.GetWorld();
  engine::GameObject* managers = world.CreateObject("Managers");
  world.DontDestroyOnLoad(managers);
  if (!PlayManager::Instance()) managers->AddComponent<PlayManager>();
  return managers->AddComponent<PopupManager>();
}

inline engine::EngineOptions TestEngineOptions() {
  engine::EngineOptions options;
  options.assetsRoot = POPVALE_TEST_ASSETS;
  return options;
}

struct PopupFixture {
  engine::HeadlessRunner runner{TestEngineOptions()};
  engine::Engine& engine = runner.GetEngine();
  PopupManager* popups = nullptr;
  FakeSensers sensers;
  FakeBrowser browser;

  PopupFixture() {
    engine.Scenes().Register("First", BuildPlainScene);
    engine.Scenes().Register("Second", BuildPlainScene);
    engine.Scenes().LoadScene("First");
    popups = AddPopupManager(engine);
    popups->sensers = &sensers;
    popups->urlOpener = &browser;
  }

  bool CanShoot() const { return PlayManager::Instance()->IsCanShoot(); }
  size_t Views() { return engine.GetUi().ViewCount(); }
  // Taps the centre of a UI object (the window is the 1080 x 1920 design).
  void TapObject(engine::ui::UiObject& object) {
    const engine::Vec2 centre = object.LocalToRoot().Apply({object.Size().x / 2, object.Size().y / 2});
    runner.Tap({centre.x, engine::ui::kUiDesignSize.y - centre.y});
  }
};

}  // namespace Popvale::popup_test
