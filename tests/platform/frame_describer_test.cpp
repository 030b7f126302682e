// What a frame draws, described for tools: the JSON writer, the UI root's objects and the world's sprites.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json_writer.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/scene_description.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_controller.h"
#include "platform/ui/ui_description.h"
#include "platform/ui/ui_graph.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_list.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_text.h"

namespace engine {
namespace {

using namespace engine::ui;

// The whole text is compared, so layout counts as much as content: two spaces of indent for each
// level, a line feed after the last brace, and the array begun with true kept on one line while
// "list" gets a line for each value. An empty array stays [] without that flag.
TEST(JsonWriterTest, NestedValuesKeepTheirOrderEscapesAndNumberForm) {
  JsonWriter json;
  json.BeginObject();
  json.Key("name").String("a \"b\"\\\n\t\x01 é");
  json.Key("numbers").BeginArray(true);
  // Numbers are rounded to two decimals and lose trailing zeros: 2.345 gives 2.35 and 1.0 gives 1.
  // -0.001 rounds to 0 without a minus sign, 1e6 is written out without an exponent, and NaN
  // becomes null because JSON has no such number.
  json.Number(1.0).Number(-0.001).Number(2.345).Number(1e6).Number(std::numeric_limits<double>::quiet_NaN());
  json.Integer(-7).EndArray();
  json.Key("box");
  WriteJsonBox({1.5f, -2.0f, 0.25f, 10.0f}, json);
  json.Key("empty").BeginArray().EndArray();
  json.Key("list").BeginArray().Bool(true).Null().BeginObject().Key("x").Number(0.5, 3).EndObject().EndArray();
  json.EndObject();
  EXPECT_EQ(json.Text(),
            "{\n"
            "  \"name\": \"a \\\"b\\\"\\\\\\n\\t\\u0001 é\",\n"
            "  \"numbers\": [1, 0, 2.35, 1000000, null, -7],\n"
            "  \"box\": {\"x\": 1.5, \"y\": -2, \"width\": 0.25, \"height\": 10},\n"
            "  \"empty\": [],\n"
            "  \"list\": [\n"
            "    true,\n"
            "    null,\n"
            "    {\n"
            "      \"x\": 0.5\n"
            "    }\n"
            "  ]\n"
            "}\n");
}

// Records compared on what each case is about; the rest of a record is checked by the full table.
struct Expected {
  // Dot-separated names from the view down. The last part also yields the expected name, and a
  // part such as #1 stands for an object without a name, by its index among its parent's children.
  std::string path;
  std::string kind;
  std::string package;
  std::string item;
  // The box in the root's own units, before the picture's scale and offset. The test computes the
  // expected picture box from it, so a row states one box only.
  Rect design;
  float alpha;
  // No value means the object carries no text at all, which is a different result from an empty
  // string.
  std::optional<std::string> text;
  std::string sprite;
  std::vector<UiControllerState> controllers;
  // The default lets rows for objects that host nothing leave this field out.
  std::vector<UiHostedSpriteDescription> hosted = {};
};

// Hosted boxes are worked out through several float transforms, so they are compared within a
// thousandth of a pixel instead of exactly.
void ExpectNear(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.width, want.width, 1e-3f);
  EXPECT_NEAR(got.height, want.height, 1e-3f);
}

// A view from a package with a background, a button holding a title, a panel with a page controller, a text at
// half alpha and an unnamed picture, an invisible group whose child is left out, a list scrolled so two of its
// three items are out of view, and a graph at half alpha hosting an object of two sprites. Described at half
// scale into a picture whose root sits at (10, 20).
TEST(UiDescriptionTest, EveryDrawnObjectIsListedWithItsPathBoxTextAndPages) {
  UiRoot root;
  auto view = std::make_unique<UiComponent>();
  view->SetName("Main");
  view->SetResourceUrl("ui://Win/Main");
  view->SetSize({1080, 1920});
  // Taken before the move below. Moving the unique_ptr hands over ownership but leaves the
  // component at its address, so the reference stays good for adding children while root lives.
  UiComponent& main = *view;
  root.AddView(std::move(view));

  auto background = std::make_unique<UiImage>();
  background->SetName("bg");
  background->SetSprite("UI_Panel");
  background->SetSize({1080, 1920});
  main.AddChild(std::move(background));

  auto button = std::make_unique<UiButton>();
  button->SetName("ok");
  button->SetPosition({100, 1600});
  button->SetSize({300, 120});
  auto title = std::make_unique<UiText>();
  title->SetName("title");
  title->SetSize({300, 120});
  // The title has to be a child before SetTitle and GetChild("title") below can reach it. It sits
  // at the button's origin with the button's size, which is why both rows expect the same box.
  button->AddChild(std::move(title));
  button->SetTitle("Play {0}");
  // Format fills {0}, so the description must show "Play 7" and not the template. The cast is
  // unchecked and relies on the child named title being a UiText.
  static_cast<UiText*>(button->GetChild("title"))->Format({"7"});
  main.AddChild(std::move(button));

  auto panel = std::make_unique<UiComponent>();
  panel->SetName("panel");
  panel->SetPosition({40, 200});
  panel->SetSize({1000, 800});
  panel->SetScale({0.5f, 0.5f});
  // With the pivot at the top left corner, the half scale leaves that corner at (40, 200) and
  // shrinks the box to 500 x 400. Children shrink with it: the label lands at 40 + 100 * 0.5 = 90
  // and 200 + 100 * 0.5 = 250, sized 200 x 30.
  panel->SetPivot({0, 0});
  UiComponent& panelRef = *panel;
  panel->AddController(
      std::make_unique<UiController>(panelRef, "stars", std::vector<std::string>{"none", "one", "two"}, 0));
  panel->AddController(std::make_unique<UiController>(panelRef, "mode", std::vector<std::string>{"a", "b"}, 1));
  // Moves "stars" off its starting page 0, so the record has to report the current page, "two" at
  // index 2. "mode" stays on the page it was created with, "b" at index 1.
  panel->GetController("stars")->SetSelectedIndex(2);
  auto label = std::make_unique<UiText>();
  label->SetName("label");
  label->SetPosition({100, 100});
  label->SetSize({400, 60});
  label->SetAlpha(0.5f);
  label->SetText("Goal: 3 leaves");
  panel->AddChild(std::move(label));
  // Never named, and the second child of the panel, so its path ends in #1 while its name stays
  // empty.
  auto unnamed = std::make_unique<UiImage>();
  unnamed->SetSprite("UI_Star");
  unnamed->SetPosition({600, 0});
  unnamed->SetSize({200, 200});
  panel->AddChild(std::move(unnamed));
  main.AddChild(std::move(panel));

  auto hidden = std::make_unique<UiGroup>();
  hidden->SetName("hidden");
  hidden->SetVisible(false);
  auto hiddenChild = std::make_unique<UiText>();
  hiddenChild->SetName("never");
  hiddenChild->SetText("not drawn");
  hidden->AddChild(std::move(hiddenChild));
  main.AddChild(std::move(hidden));

  auto faded = std::make_unique<UiImage>();
  faded->SetName("faded");
  faded->SetSprite("UI_Coin");
  faded->SetSize({10, 10});
  // Still visible as a flag, but fully transparent, so like the hidden group it has no row in the
  // expected table.
  faded->SetAlpha(0.0f);
  main.AddChild(std::move(faded));

  // A list 200 high of three items 200 high, scrolled to the second: the first and the third are out of view.
  auto list = std::make_unique<UiList>();
  list->SetName("list");
  list->SetPosition({0, 1200});
  list->SetSize({400, 200});
  for (const char* name : {"first", "second", "third"}) {
    auto item = std::make_unique<UiImage>();
    item->SetName(name);
    item->SetSprite("UI_Row");
    item->SetSize({400, 200});
    list->AddItem(std::move(item));
  }
  // The view now spans 200 to 400 of the content. The first item ends at 200 and the third begins
  // at 400; touching the edge does not count as being in view. The second moves up by 200 and so
  // lands on the list's own top, 1200.
  list->ScrollTo(200);
  main.AddChild(std::move(list));

  // The object's units are design pixels: scaled by 100, its 1 x 1 unit sprites are 100 across. "B" sorts
  // before "A", and "A" sits half a unit right of and above the box's centre.
  Engine engine;
  const SpritePtr red = std::make_shared<const Sprite>("Red", 100, 100);
  GameObject* hostedObject = engine.GetWorld().CreateObject("Horse");
  hostedObject->GetTransform().SetLocalScale({100, 100, 1});
  GameObject* partA = engine.GetWorld().CreateObject("A");
  // With false the child keeps its local values, so its scale of 1 is multiplied by the parent's
  // 100.
  partA->GetTransform().SetParent(&hostedObject->GetTransform(), false);
  partA->GetTransform().SetLocalPosition({0.5f, 0.5f, 0});
  partA->AddComponent<SpriteRenderer>(red)->SetSortingOrder(5);
  GameObject* partB = engine.GetWorld().CreateObject("B");
  partB->GetTransform().SetParent(&hostedObject->GetTransform(), false);
  SpriteRenderer* blue = partB->AddComponent<SpriteRenderer>(std::make_shared<const Sprite>("Blue", 100, 100));
  blue->SetSortingOrder(1);
  // The graph's alpha multiplies this one: 0.8 * 0.5 gives the 0.4 expected for Blue.
  blue->SetColor({1, 1, 1, 0.8f});
  auto graph = std::make_unique<UiGraph>();
  graph->SetName("mascot");
  graph->SetPosition({600, 1500});
  graph->SetSize({200, 200});
  graph->SetAlpha(0.5f);
  // The object's origin goes to the centre of the graph's box, (700, 1600), which is (360, 820) in
  // the picture. Blue is 50 pixels across there, so its box starts at (335, 795). Red's half unit
  // is 25 picture pixels to the right and, since y grows downward in the picture, 25 less in y:
  // (360, 770).
  graph->SetHostedObject(hostedObject);
  main.AddChild(std::move(graph));

  std::vector<UiObjectDescription> described;
  DescribeUi(root, 0.5f, {10, 20}, described);

  // Rows are in drawing order, a parent before its children. Children report the package of the
  // view they belong to, while the item address is filled only for the view that was given one.
  const std::vector<Expected> expected = {
      {"Main", "component", "Win", "ui://Win/Main", {0, 0, 1080, 1920}, 1.0f, {}, "", {}},
      {"Main.bg", "image", "Win", "", {0, 0, 1080, 1920}, 1.0f, {}, "UI_Panel", {}},
      {"Main.ok", "button", "Win", "", {100, 1600, 300, 120}, 1.0f, {}, "", {}},
      {"Main.ok.title", "text", "Win", "", {100, 1600, 300, 120}, 1.0f, "Play 7", "", {}},
      {"Main.panel",
       "component",
       "Win",
       "",
       {40, 200, 500, 400},
       1.0f,
       {},
       "",
       {{"stars", "two", 2}, {"mode", "b", 1}}},
      {"Main.panel.label", "text", "Win", "", {90, 250, 200, 30}, 0.5f, "Goal: 3 leaves", "", {}},
      {"Main.panel.#1", "image", "Win", "", {340, 200, 100, 100}, 1.0f, {}, "UI_Star", {}},
      {"Main.list", "list", "Win", "", {0, 1200, 400, 200}, 1.0f, {}, "", {}},
      {"Main.list.second", "image", "Win", "", {0, 1200, 400, 200}, 1.0f, {}, "UI_Row", {}},
      {"Main.mascot",
       "graph",
       "Win",
       "",
       {600, 1500, 200, 200},
       0.5f,
       {},
       "",
       {},
       {{"Blue", "B", {335, 795, 50, 50}, 0, 1, {1, 1, 1, 0.4f}},
        {"Red", "A", {360, 770, 50, 50}, 0, 5, {1, 1, 1, 0.5f}}}},
  };
  // Fatal on a mismatch, since the loop indexes both vectors by the same i.
  ASSERT_EQ(described.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const Expected& want = expected[i];
    const UiObjectDescription& got = described[i];
    SCOPED_TRACE(want.path);
    EXPECT_EQ(got.path, want.path);
    EXPECT_EQ(got.kind, want.kind);
    // For "Main" there is no dot: rfind returns npos, adding 1 wraps to 0, and substr takes the
    // whole path.
    const std::string last = want.path.substr(want.path.rfind('.') + 1);
    EXPECT_EQ(got.name, last.starts_with("#") ? std::string() : last);
    EXPECT_EQ(got.package, want.package);
    EXPECT_EQ(got.item, want.item);
    EXPECT_EQ(got.button, want.kind == "button");
    EXPECT_EQ(got.design, want.design);
    // The label, for example, goes from {90, 250, 200, 30} to {55, 145, 100, 15}. Exact comparison
    // works because halving these values loses nothing in a float.
    EXPECT_EQ(got.picture, (Rect{10 + want.design.x * 0.5f, 20 + want.design.y * 0.5f, want.design.width * 0.5f,
                                 want.design.height * 0.5f}));
    EXPECT_FLOAT_EQ(got.alpha, want.alpha);
    EXPECT_EQ(got.text, want.text);
    EXPECT_EQ(got.sprite, want.sprite);
    EXPECT_EQ(got.controllers, want.controllers);
    ASSERT_EQ(got.hosted.size(), want.hosted.size());
    for (size_t h = 0; h < want.hosted.size(); ++h) {
      SCOPED_TRACE(want.hosted[h].object);
      EXPECT_EQ(got.hosted[h].sprite, want.hosted[h].sprite);
      EXPECT_EQ(got.hosted[h].object, want.hosted[h].object);
      ExpectNear(got.hosted[h].picture, want.hosted[h].picture);
      EXPECT_EQ(got.hosted[h].order, want.hosted[h].order);
      EXPECT_FLOAT_EQ(got.hosted[h].color.a, want.hosted[h].color.a);
    }
  }
}

// The record is filled by hand, so this checks the writer apart from DescribeUi. Fields left unset
// must still be written: item and sprite as empty strings, button as false.
TEST(UiDescriptionTest, TheJsonOfARecordHasEveryKeyInItsOrder) {
  UiObjectDescription record;
  record.kind = "text";
  record.name = "title";
  record.path = "Main.title";
  record.package = "Win";
  record.alpha = 0.5f;
  record.design = {1, 2, 3, 4};
  record.picture = {0.5f, 1, 1.5f, 2};
  record.text = "Hi";
  record.controllers = {{"c1", "up", 0}};
  // A hosted sprite takes one line of its own inside the array, whereas the controllers share the
  // line of their key.
  record.hosted = {{"Red", "A", {1, 2, 3, 4}, 0, 5, {1, 1, 1, 0.25f}}};
  JsonWriter json;
  WriteUiDescription({record}, json);
  EXPECT_EQ(
      json.Text(),
      "[\n"
      "  {\n"
      "    \"kind\": \"text\",\n"
      "    \"name\": \"title\",\n"
      "    \"path\": \"Main.title\",\n"
      "    \"package\": \"Win\",\n"
      "    \"item\": \"\",\n"
      "    \"button\": false,\n"
      "    \"alpha\": 0.5,\n"
      "    \"design\": {\"x\": 1, \"y\": 2, \"width\": 3, \"height\": 4},\n"
      "    \"picture\": {\"x\": 0.5, \"y\": 1, \"width\": 1.5, \"height\": 2},\n"
      "    \"text\": \"Hi\",\n"
      "    \"sprite\": \"\",\n"
      "    \"controllers\": [{\"name\": \"c1\", \"page\": \"up\", \"index\": 0}],\n"
      "    \"hosted\": [\n"
      "      {\"sprite\": \"Red\", \"object\": \"A\", \"picture\": {\"x\": 1, \"y\": 2, \"width\": 3, \"height\": 4}, "
      "\"layer\": 0, \"order\": 5, \"color\": {\"r\": 1, \"g\": 1, \"b\": 1, \"a\": 0.25}}\n"
      "    ]\n"
      "  }\n"
      "]\n");
}

// A 216 x 384 area whose camera shows 19.2 units of height: one unit is 20 px, world (0, 0) at (108, 192).
TEST(SceneDescriptionTest, SpritesAreListedInDrawOrderWithWorldAndPictureBoxesAndCulledOnesLeftOut) {
  Engine engine;
  World& world = engine.GetWorld();
  GameObject* cameraObject = world.CreateObject("Main Camera");
  cameraObject->SetTag(kMainCameraTag);
  cameraObject->GetTransform().SetPosition({0, 0, -10});
  // The size is half the visible height, so 9.6 shows 19.2 units and 384 / 19.2 gives 20 pixels a
  // unit.
  cameraObject->AddComponent<Camera>()->SetOrthographicSize(9.6f);
  const SpritePtr red = std::make_shared<const Sprite>("Red", 100, 100);  // 1 x 1 unit: 20 px

  SpriteRenderer* front = world.CreateObject("Front")->AddComponent<SpriteRenderer>(red);
  front->SetSortingLayer(2);
  front->SetColor({1, 0, 0, 0.5f});
  // The centre lands at 108 + 2 * 20 = 148 and 192 - 1 * 20 = 172, so the picture box starts at
  // (138, 162). The world box starts at its lowest corner, (1.5, 0.5), because y grows upward
  // there.
  front->GetTransform().SetPosition({2, 1, 0});
  SpriteRenderer* back = world.CreateObject("Back")->AddComponent<SpriteRenderer>(red);
  // Back is created after Front but must be listed first: its layer 0 comes before layer 2.
  back->SetSortingOrder(-3);
  // Its centre would be at 108 + 50 * 20 = 1108, far beyond the area's width of 216.
  world.CreateObject("Away")->AddComponent<SpriteRenderer>(red)->GetTransform().SetPosition({50, 0, 0});
  // Inside the area but with alpha 0, so it is left out for its colour and not for its place.
  world.CreateObject("Clear")->AddComponent<SpriteRenderer>(red)->SetColor({1, 1, 1, 0});

  const Rect area = {0, 0, 216, 384};
  std::vector<SpriteDescription> described;
  DescribeScene(world, area, described);
  const std::vector<SpriteDescription> expected = {
      {"Red", "Back", {-0.5f, -0.5f, 1, 1}, {98, 182, 20, 20}, 0, -3, Color::White()},
      {"Red", "Front", {1.5f, 0.5f, 1, 1}, {138, 162, 20, 20}, 2, 0, {1, 0, 0, 0.5f}},
  };
  ASSERT_EQ(described.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].object);
    EXPECT_EQ(described[i].sprite, expected[i].sprite);
    EXPECT_EQ(described[i].object, expected[i].object);
    EXPECT_EQ(described[i].layer, expected[i].layer);
    EXPECT_EQ(described[i].order, expected[i].order);
    EXPECT_EQ(described[i].color, expected[i].color);
    // World boxes are in units and picture boxes in pixels, yet both get the same tolerance.
    for (const auto& [got, want] :
         {std::pair{described[i].world, expected[i].world}, std::pair{described[i].picture, expected[i].picture}}) {
      EXPECT_NEAR(got.x, want.x, 1e-3f);
      EXPECT_NEAR(got.y, want.y, 1e-3f);
      EXPECT_NEAR(got.width, want.width, 1e-3f);
      EXPECT_NEAR(got.height, want.height, 1e-3f);
    }
  }

  // Without a main camera the renderer draws nothing, so nothing is described.
  cameraObject->SetTag("Untagged");
  // Emptied so that the check below sees nothing left from the first call.
  described.clear();
  DescribeScene(world, area, described);
  EXPECT_TRUE(described.empty());
}

}  // namespace
}  // namespace engine
