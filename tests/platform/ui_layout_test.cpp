// The UI root's scaling and relations at several window shapes, the draw list's transforms and clips, and
// hit-testing order.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_graph.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_list.h"
#include "platform/ui/ui_packages.h"
#include "platform/ui/ui_root.h"

namespace engine::ui {
namespace {

constexpr const char* kLayoutPackage = R"(<package name="Layout" id="lay00001">
  <component name="Main" size="1080,1920">
    <image name="bar" sprite="Bar" pos="0,0" size="1080,100" relate="width top"/>
    <component name="panel" pos="90,360" size="900,1200" relate="center">
      <image name="bg" sprite="Panel" size="900,1200"/>
    </component>
    <image name="corner" sprite="Dot" pos="980,1820" size="100,100" relate="right bottom"/>
    <image name="stretch" sprite="Fill" pos="0,0" size="1080,1920" relate="size"/>
  </component>
</package>)";

struct Shape {
  int width, height;
  Vec2 rootSize;
};

TEST(UiLayoutTest, ViewsBoundToTheRootFollowTheWindowShape) {
  Resources resources("");
  UiPackages packages(resources);
  ASSERT_NE(packages.AddPackageFromText(kLayoutPackage, "UI/Layout"), nullptr);
  for (const Shape& shape : {Shape{540, 960, {1080, 1920}}, Shape{1280, 720, {1280.0f / 0.375f, 1920}},
                             Shape{1080, 2400, {1080, 2400}}}) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    UiRoot root;
    root.SetWindowSize(shape.width, shape.height);
    EXPECT_NEAR(root.Size().x, shape.rootSize.x, 0.01f);
    EXPECT_NEAR(root.Size().y, shape.rootSize.y, 0.01f);
    // The whole design fits: 1080 x 1920 scaled stays inside the window.
    EXPECT_LE(1080.0f * root.Scale(), float(shape.width) + 0.01f);
    EXPECT_LE(1920.0f * root.Scale(), float(shape.height) + 0.01f);

    auto view = packages.CreateComponent("Layout", "Main");
    ASSERT_NE(view, nullptr);
    UiObject* main = root.AddView(std::move(view));
    main->SetSize(root.Size());
    main->AddRelation(kRelateSize);
    main->Center();

    const Vec2 extra = root.Size() - Vec2{1080, 1920};
    EXPECT_EQ(main->GetChild("bar")->Size().x, 1080 + extra.x);
    EXPECT_EQ(main->GetChild("bar")->Position().y, 0.0f);
    EXPECT_EQ(main->GetChild("panel")->Position().x, 90 + extra.x / 2);
    EXPECT_EQ(main->GetChild("panel")->Position().y, 360 + extra.y / 2);
    EXPECT_EQ(main->GetChild("panel")->Size().x, 900.0f);
    EXPECT_EQ(main->GetChild("corner")->Position().x, 980 + extra.x);
    EXPECT_EQ(main->GetChild("corner")->Position().y, 1820 + extra.y);
    EXPECT_EQ(main->GetChild("stretch")->Size().x, root.Size().x);
    EXPECT_EQ(main->GetChild("stretch")->Size().y, root.Size().y);

    // A resize of the window moves them back: relations act on every change.
    root.SetWindowSize(1080, 1920);
    EXPECT_EQ(main->GetChild("corner")->Position().x, 980.0f);
    EXPECT_EQ(main->GetChild("panel")->Position().y, 360.0f);

    // Input gives design points; the design sits centred in the root as the scene sits in the window, so the
    // design's bottom-left corner is offset by half the extra room.
    root.SetWindowSize(shape.width, shape.height);
    EXPECT_NEAR(root.ScreenToRoot({0, 0}).x, extra.x / 2, 0.01f);
    EXPECT_NEAR(root.ScreenToRoot({0, 0}).y, 1920 + extra.y / 2, 0.01f);
    EXPECT_NEAR(root.ScreenToRoot({1080, 1920}).x, 1080 + extra.x / 2, 0.01f);
    EXPECT_NEAR(root.ScreenToRoot({1080, 1920}).y, extra.y / 2, 0.01f);
  }
}

TEST(UiLayoutTest, TheDrawListCarriesFullTransformsAlphaAndClips) {
  UiRoot root;
  auto view = std::make_unique<UiComponent>();
  view->SetSize({1080, 1920});
  auto panel = std::make_unique<UiComponent>();
  panel->SetName("panel");
  panel->SetPosition({100, 200});
  panel->SetSize({400, 400});
  panel->SetScale({2, 2});  // around its centre (300, 400)
  panel->SetAlpha(0.5f);
  auto image = std::make_unique<UiImage>();
  image->SetSprite("Star");
  image->SetPosition({0, 0});
  image->SetSize({100, 100});
  image->SetAlpha(0.5f);
  panel->AddChild(std::move(image));
  view->AddChild(std::move(panel));
  auto list = std::make_unique<UiList>();
  list->SetPosition({0, 1000});
  list->SetSize({300, 200});
  auto row = std::make_unique<UiImage>();
  row->SetSprite("Row");
  row->SetSize({300, 150});
  list->AddItem(std::move(row));
  auto row2 = std::make_unique<UiImage>();
  row2->SetSprite("Row");
  row2->SetSize({300, 150});
  list->AddItem(std::move(row2));
  list->ScrollTo(50);
  view->AddChild(std::move(list));
  root.AddView(std::move(view));

  UiDrawList draw;
  root.CollectDrawList(draw);
  ASSERT_EQ(draw.size(), 3u);
  // The star's corner (0,0) is the panel's corner scaled 2x around the panel's centre: (300-400, 400-400).
  const Vec2 corner = draw[0].transform.Apply({0, 0});
  EXPECT_FLOAT_EQ(corner.x, -100.0f);
  EXPECT_FLOAT_EQ(corner.y, 0.0f);
  EXPECT_FLOAT_EQ(draw[0].transform.Apply({100, 100}).x, 100.0f);
  EXPECT_FLOAT_EQ(draw[0].picture.color.a, 0.25f);
  EXPECT_LE(draw[0].clip.width, 0.0f);
  // The list's rows are scrolled by 50 and clipped to the list's box.
  EXPECT_FLOAT_EQ(draw[1].transform.Apply({0, 0}).y, 950.0f);
  EXPECT_FLOAT_EQ(draw[2].transform.Apply({0, 0}).y, 1100.0f);
  EXPECT_EQ(draw[1].clip, (Rect{0, 1000, 300, 200}));
}

TEST(UiLayoutTest, AGraphHandsItsHostedObjectToTheDrawList) {
  Engine engine;
  GameObject* mascot = engine.GetWorld().CreateObject("Mascot");
  UiGraph graph;
  graph.SetPosition({200, 300});
  graph.SetSize({300, 300});
  graph.SetColor({0, 0, 0, 0.5f});
  graph.SetHostedObject(mascot);
  UiDrawList draw;
  CollectObject(graph, draw, UiDrawState{});
  ASSERT_EQ(draw.size(), 2u);
  EXPECT_EQ(draw[0].kind, UiDrawItem::Kind::Rect);
  EXPECT_EQ(draw[1].kind, UiDrawItem::Kind::Object);
  EXPECT_EQ(draw[1].hosted.object, mascot);
  EXPECT_FLOAT_EQ(draw[1].transform.tx, 200.0f);
  engine.GetWorld().Destroy(mascot);
  engine.Step();
  draw.clear();
  CollectObject(graph, draw, UiDrawState{});
  EXPECT_EQ(draw.size(), 1u);  // a destroyed object is no longer drawn
}

// Two overlapping buttons, an untouchable one on top of them, an invisible one on top of everything, and a
// rotated one apart.
TEST(UiLayoutTest, HitTestingGoesFrontToBackAndSkipsWhatTakesNoPress) {
  UiRoot root;
  auto view = std::make_unique<UiComponent>();
  view->SetSize({1080, 1920});
  auto add = [&](const char* name, Vec2 pos, Vec2 size) {
    auto button = std::make_unique<UiButton>();
    button->SetName(name);
    button->SetPosition(pos);
    button->SetSize(size);
    return static_cast<UiButton*>(view->AddChild(std::move(button)));
  };
  UiButton* back = add("back", {100, 100}, {400, 400});
  UiButton* front = add("front", {300, 300}, {400, 400});
  UiButton* ghost = add("ghost", {0, 0}, {1080, 1920});
  ghost->SetTouchable(false);
  UiButton* hidden = add("hidden", {0, 0}, {1080, 1920});
  hidden->SetVisible(false);
  UiButton* turned = add("turned", {600, 1000}, {400, 100});
  turned->SetRotation(90.0f);  // around its centre (800, 1050): now 100 wide, 400 high
  UiComponent* viewRaw = static_cast<UiComponent*>(root.AddView(std::move(view)));

  EXPECT_EQ(root.HitTest({150, 150}), back);
  EXPECT_EQ(root.HitTest({350, 350}), front);
  EXPECT_EQ(root.HitTest({650, 650}), front);
  EXPECT_EQ(root.HitTest({1000, 150}), nullptr);  // a component's own box takes nothing
  EXPECT_EQ(root.HitTest({800, 900}), turned);
  EXPECT_EQ(root.HitTest({650, 1050}), nullptr);  // inside the unrotated box, outside the rotated one
  front->SetTouchable(false);
  EXPECT_EQ(root.HitTest({350, 350}), back);

  // A modal view on top takes every press, on a child or not.
  auto dialog = std::make_unique<UiComponent>();
  dialog->SetSize({1080, 1920});
  UiObject* modal = root.AddView(std::move(dialog), true);
  EXPECT_EQ(root.HitTest({150, 150}), modal);
  root.SetModal(modal, false);
  EXPECT_EQ(root.HitTest({150, 150}), back);
  EXPECT_EQ(viewRaw->GetChild("back"), back);

  // A view added at the back goes under both, whatever was added before it.
  auto backdrop = std::make_unique<UiButton>();
  backdrop->SetSize({1080, 1920});
  UiObject* behind = root.AddBackView(std::move(backdrop));
  EXPECT_EQ(root.ViewAt(0), behind);
  EXPECT_EQ(root.HitTest({150, 150}), back);
  EXPECT_EQ(root.HitTest({1000, 150}), behind);
}

}  // namespace
}  // namespace engine::ui
