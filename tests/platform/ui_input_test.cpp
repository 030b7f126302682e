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
#include "platform/ui/ui_text_measure.h"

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

// Five characters a row, each 20 x 30 box units, whatever the box: nothing like the fixed-width estimate.
class GridMeasurer : public UiTextMeasurer {
 public:
  void LayOut(const UiTextRun& run, Vec2, float pixelsPerUnit, std::vector<UiGlyphBox>& glyphs) override {
    asked.push_back(pixelsPerUnit);
    glyphs.clear();
    for (size_t i = 0; i < run.text.size(); ++i) {
      glyphs.push_back({i, i + 1, {float(i % 5) * 20.0f, float(i / 5) * 30.0f, 20.0f, 30.0f}});
    }
  }
  std::vector<float> asked;
};

TEST(UiInputTest, ALinkIsFoundWhereTheInstalledMeasurerLaysItOut) {
  HeadlessRunner runner;
  UiRoot& root = runner.GetEngine().GetUi();
  root.SetWindowSize(540, 960);  // half scale: fonts are rendered at half the design size
  GridMeasurer measurer;
  root.SetTextMeasurer(&measurer);
  auto text = std::make_unique<UiText>();
  text->SetPosition({100, 1000});
  text->SetSize({1000, 100});
  text->SetText("Read <a href='https://x.test/terms'>terms</a>");  // "terms": the grid's second row
  std::string clicked;
  text->onClickLink = [&](const std::string& href) { clicked = href; };
  root.AddView(std::move(text));
  const struct {
    Vec2 local;
    bool link;
  } cases[] = {
      {{10, 40}, true},    // "t", wrapped onto the second row (no such line in the estimate)
      {{95, 55}, true},    // "s", the link's last character
      {{105, 40}, false},  // past the row's end
      {{10, 10}, false},   // "R"
      {{120, 10}, false},  // where the estimate puts "terms" on one line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.local.x << "," << c.local.y);
    clicked.clear();
    runner.Tap({100 + c.local.x, 1920 - (1000 + c.local.y)});
    runner.StepFrames(1);
    EXPECT_EQ(clicked, c.link ? "https://x.test/terms" : "");
  }
  ASSERT_FALSE(measurer.asked.empty());
  EXPECT_FLOAT_EQ(measurer.asked.back(), 0.5f);
}

}  // namespace
}  // namespace engine::ui
