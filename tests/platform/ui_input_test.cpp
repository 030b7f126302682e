// The UI root inside the engine: a press it takes is hidden from the game's input from the press to the release,
// a drag scrolls a list instead of clicking, and presses elsewhere stay the game's.
#include <gtest/gtest.h>

#include "platform/engine/headless_runner.h"
#include "platform/input/input.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_list.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_text.h"

namespace engine::ui {
namespace {

TEST(UiInputTest, APressTheUiTakesNeverReachesTheGame) {
  HeadlessRunner runner;
  UiRoot& root = runner.GetEngine().GetUi();
  root.SetWindowSize(540, 960);  // half scale, same shape: root point (x, y) is design point (x, 1920 - y)
  auto view = std::make_unique<UiComponent>();
  view->SetSize(root.Size());
  auto button = std::make_unique<UiButton>();
  button->SetPosition({100, 100});
  button->SetSize({200, 200});
  int clicks = 0;
  button->onClick = [&](UiButton&) { ++clicks; };
  UiButton* raw = static_cast<UiButton*>(view->AddChild(std::move(button)));
  root.AddView(std::move(view));
  const Input& input = runner.GetEngine().GetInput();

  runner.PointerDown({200, 1920 - 200});  // root (200, 200)
  runner.StepFrames(1);
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_FALSE(input.AnyKeyDown());
  EXPECT_TRUE(input.RawMouseButtonDown(0));
  EXPECT_TRUE(raw->Pressed());
  runner.StepFrames(1);
  EXPECT_FALSE(input.GetMouseButton(0));
  runner.PointerUp({200, 1920 - 200});
  runner.StepFrames(1);
  EXPECT_FALSE(input.GetMouseButtonUp(0));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(raw->Pressed());

  // A press beside the button is the game's, and so is a finger's there.
  runner.PointerDown({800, 200});
  runner.StepFrames(1);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  runner.PointerUp({800, 200});
  runner.TouchDown({200, 1720});
  runner.StepFrames(1);
  EXPECT_EQ(input.TouchCount(), 0);  // on the button: consumed
  EXPECT_EQ(input.AllTouches().size(), 1u);
  runner.TouchUp({600, 600});        // released off the button: no click
  runner.StepFrames(2);
  EXPECT_EQ(clicks, 1);
  runner.TouchDown({800, 200});
  runner.StepFrames(1);
  EXPECT_EQ(input.TouchCount(), 1);  // the same finger id, elsewhere: the game's
}

TEST(UiInputTest, ADragScrollsAListAndALinkReleaseCallsBack) {
  HeadlessRunner runner;
  UiRoot& root = runner.GetEngine().GetUi();
  auto list = std::make_unique<UiList>();
  list->SetSize({400, 400});
  std::vector<std::string> events;
  list->onClickItem = [&](UiObject& item) { events.push_back("item " + item.Name()); };
  for (int i = 0; i < 5; ++i) {
    auto row = std::make_unique<UiButton>();
    row->SetName(std::to_string(i));
    row->SetSize({400, 200});
    row->onClick = [&events, i](UiButton&) { events.push_back("click " + std::to_string(i)); };
    list->AddItem(std::move(row));
  }
  UiList* raw = static_cast<UiList*>(root.AddView(std::move(list)));
  auto screen = [&](Vec2 rootPoint) { return Vec2{rootPoint.x, 1920 - rootPoint.y}; };

  runner.TouchDown(screen({200, 300}));
  runner.StepFrames(1);
  for (float y : {280.0f, 250.0f, 150.0f}) {
    runner.TouchMove(screen({200, y}));
    runner.StepFrames(1);
  }
  runner.TouchUp(screen({200, 150}));
  runner.StepFrames(1);
  EXPECT_FLOAT_EQ(raw->ScrollOffset(), 150.0f);
  EXPECT_TRUE(events.empty());

  runner.Tap(screen({200, 100}));  // scrolled by 150: item 1 (200..400) is under 250
  runner.StepFrames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"click 1", "item 1"}));

  auto text = std::make_unique<UiText>();
  text->SetPosition({0, 1000});
  text->SetSize({1000, 100});
  text->SetText("<a href='https://x.test/a'>AAAA</a> BBBB");
  std::string clicked;
  text->onClickLink = [&](const std::string& href) { clicked = href; };
  root.AddView(std::move(text));
  runner.Tap(screen({10, 1010}));
  runner.StepFrames(1);
  EXPECT_EQ(clicked, "https://x.test/a");
}

}  // namespace
}  // namespace engine::ui
