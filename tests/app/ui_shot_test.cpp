// The view `popvale shot --scene ui` builds: the chosen component at a moment of its show transition, with its
// controllers set and a string table installed, and one clear line for each thing that cannot be shown.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/ui_shot.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/engine/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_graph.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_loader.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_text.h"
#include "progression/popups/win_mascot.h"
#include "support/scratch_dir.h"

namespace app {
namespace {

// Main's panel n4 goes from alpha 0 at time 0 to alpha 1 at time 0.5, so time 0.25 gives 0.5. The
// controller stars has pages 0, 1 and 2, and only page two changes the bubble's sprite. No graph
// n4.n77 exists here, which the mascot case in the last test relies on. That test also searches
// this text for the name and the two positions it damages, so an edit here must keep them
// findable.
constexpr const char* kPackage = R"(<package name="Demo" id="demopk01">
  <component name="Main" size="1080,1920">
    <component name="n4" pos="90,460" size="900,1000">
      <controller name="stars" pages="none,one,two" selected="0"/>
      <text name="title" size="900,120" text="Level {0}" tid="demo.title"/>
      <image name="bubble" sprite="ColorBubble_Red" pos="390,650" size="120,120">
        <when controller="stars" page="two" sprite="ColorBubble_Blue"/>
      </image>
    </component>
    <transition name="ani_show">
      <track target="n4" property="alpha"><key time="0" value="0"/><key time="0.5" value="1"/></track>
    </transition>
  </component>
  <component name="Row" size="400,100"><text name="label" size="400,100" text="row"/></component>
</package>
)";

// The scratch folder serves as the assets folder: SetUp puts one package and two string tables in
// it, and MakeEngine hands it to an engine as its root. A test that needs more files writes them
// before it makes the engine.
class UiShotTest : public testing::Test {
 protected:
  void SetUp() override {
    Write("UI/Demo.xml", kPackage);
    Write("MultisourceXML/Multisource_English.xml",
          R"(<resources language="English"><string name="demo.title">Level 7</string></resources>)");
    Write("MultisourceXML/Multisource_ChineseSimplified.xml",
          R"(<resources language="ChineseSimplified"><string name="demo.title">第7关</string></resources>)");
  }
  // Makes the folders on the way, so a name such as UI/Shop.xml needs no preparation. The
  // temporary stream closes at the end of its statement, so the text is written out before an
  // engine looks for it.
  void Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = scratch_.Path() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  // The loops over cases call this once per case, so one case's view cannot be mistaken for the
  // next one's at index 0.
  std::unique_ptr<engine::Engine> MakeEngine() {
    engine::EngineOptions options;
    options.assetsRoot = scratch_.Path().string();
    return std::make_unique<engine::Engine>(std::move(options));
  }
  // An empty item means the component Main. Tests change the returned fields for what they are
  // about, such as the package.
  static AppOptions Options(std::string item = "") {
    AppOptions options;
    options.command = AppCommand::Shot;
    options.scene = ShotScene::Ui;
    options.uiPackage = "Demo";
    options.uiItem = std::move(item);
    return options;
  }
  // Call this only after BuildUiShot has returned true, because the pointer from ViewAt is
  // dereferenced at once.
  static engine::ui::UiObject& View(engine::Engine& engine) { return *engine.GetUi().ViewAt(0); }

  Popvale::support::ScratchDir scratch_;
};

TEST_F(UiShotTest, ShowsTheComponentAtTheTimeAskedWithItsPagesAndLanguage) {
  const struct {
    // Without a value the shot is taken at the end of the show transition.
    std::optional<float> time;
    std::string lang;
    // Pairs of a controller's name and a page index that counts from 0, so {"stars", 2} selects
    // page two.
    std::vector<std::pair<std::string, int>> controllers;
    float alpha;
    std::string title;
    std::string sprite;
  } cases[] = {
      {{}, "", {}, 1.0f, "Level 7", "ColorBubble_Red"},  // the end of ani_show, English by default
      {0.25f, "", {}, 0.5f, "Level 7", "ColorBubble_Red"},
      {0.0f, "ChineseSimplified", {{"stars", 2}}, 0.0f, "第7关", "ColorBubble_Blue"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title + " " + std::to_string(c.time.value_or(-1)));
    auto engine = MakeEngine();
    AppOptions options = Options();
    options.shotTime = c.time;
    options.uiLanguage = c.lang;
    options.uiControllers = c.controllers;
    std::string error;
    // ASSERT rather than EXPECT: the checks below need the view that a successful build leaves
    // behind.
    ASSERT_TRUE(BuildUiShot(*engine, options, {540, 960}, error)) << error;
    ASSERT_EQ(engine->GetUi().ViewCount(), 1u);
    engine::ui::UiObject& view = View(*engine);
    EXPECT_EQ(view.Size(), engine->GetUi().Size());  // a full view is sized to the root
    engine::ui::UiObject* panel = view.GetChildByPath("n4");
    ASSERT_NE(panel, nullptr);
    // Alpha rises by 2 per unit of time, so a tolerance of 0.02 accepts a moment about 0.01 away
    // from the one asked for.
    EXPECT_NEAR(panel->Alpha(), c.alpha, 0.02f);
    EXPECT_EQ(view.GetChildAs<engine::ui::UiText>("n4.title")->DisplayText(), c.title);
    EXPECT_EQ(view.GetChildAs<engine::ui::UiImage>("n4.bubble")->SpriteName(), c.sprite);
  }
}

TEST_F(UiShotTest, ASmallItemIsCentredInTheRoot) {
  auto engine = MakeEngine();
  std::string error;
  ASSERT_TRUE(BuildUiShot(*engine, Options("Row"), {1080, 1920}, error)) << error;
  // Half of the space left over on each axis: (1080 - 400) / 2 = 340 and (1920 - 100) / 2 = 910.
  EXPECT_EQ(View(*engine).Position(), (engine::Vec2{340, 910}));
}

// As before every popup, "Common" is there: a loader showing one of its icons by address finds it.
TEST_F(UiShotTest, ALoaderShowsAnIconOfCommon) {
  Write("UI/Common.xml", R"(<package name="Common" id="svt2qte9">
  <sprite name="Coin" id="jdivxhe" sprite="UI_Coin" size="96,96"/>
</package>)");
  Write("UI/Shop.xml", R"(<package name="Shop" id="shoppk01">
  <component name="Main" size="400,200"><loader name="icon" size="96,96" url="ui://svt2qte9jdivxhe"/></component>
</package>)");
  auto engine = MakeEngine();
  AppOptions options = Options();
  // The options name Shop alone and the test never asks for Common, so the build has to bring that
  // package in itself.
  options.uiPackage = "Shop";
  std::string error;
  ASSERT_TRUE(BuildUiShot(*engine, options, {540, 960}, error)) << error;
  auto* icon = View(*engine).GetChildAs<engine::ui::UiLoader>("icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->SpriteName(), "UI_Coin");
}

// The game's own win popup: its graph hosts the mascot as the popup places it, drawn with the UI only.
TEST_F(UiShotTest, TheMascotStandsInTheWinPopupsGraph) {
  engine::EngineOptions engineOptions;
  // This test runs on the default assets folder, and the files SetUp wrote play no part in it. The
  // position and scale checked below therefore have to follow any change to where the popup places
  // its mascot.
  engineOptions.assetsRoot = engine::DefaultAssetsRoot();
  engine::Engine engine(std::move(engineOptions));
  AppOptions options = Options();
  options.uiPackage = "Win";
  options.uiMascot = true;
  std::string error;
  ASSERT_TRUE(BuildUiShot(engine, options, {540, 960}, error)) << error;
  auto* graph = View(engine).GetChildAs<engine::ui::UiGraph>(Popvale::WinMascot::kGraphPath);
  ASSERT_NE(graph, nullptr);
  engine::GameObject* mascot = graph->HostedObject();
  ASSERT_NE(mascot, nullptr);
  EXPECT_EQ(mascot->Layer(), engine::kUiDisplayLayer);
  EXPECT_EQ(mascot->GetTransform().LocalPosition(), (engine::Vec3{242, -363, 1000}));
  EXPECT_EQ(mascot->GetTransform().LocalScale(), (engine::Vec3{80, 80, 0}));
  auto* skeleton = mascot->GetComponent<engine::SkeletonAnimation>();
  ASSERT_NE(skeleton, nullptr);
  EXPECT_EQ(skeleton->CurrentAnimation(), "animation");
  EXPECT_TRUE(skeleton->State().IsLooping(0));
  ASSERT_NE(skeleton->SlotRenderer(0), nullptr);
  // The layer is checked on the object of a slot's renderer as well as on the mascot, since
  // setting it on the mascot alone would not show that the drawn parts have it too.
  EXPECT_EQ(skeleton->SlotRenderer(0)->GetGameObject()->Layer(), engine::kUiDisplayLayer);
}

TEST_F(UiShotTest, WhatCannotBeShownIsOneLineNamingIt) {
  const struct {
    std::string package;
    std::string item;
    std::vector<std::pair<std::string, int>> controllers;
    std::string lang;
    // A part of the expected error, not all of it, so the rest of the wording may change.
    std::string says;
    bool mascot = false;
  } cases[] = {
      {"Nothing", "", {}, "", "--package Nothing"},
      {"Demo", "Nope", {}, "", "--item Nope"},
      {"Demo", "", {{"moons", 0}}, "", "--controller moons"},
      {"Demo", "", {{"stars", 3}}, "", "pages 0 to 2"},
      {"Demo", "", {}, "Klingon", "Multisource_Klingon"},
      {"Demo", "", {}, "", "--mascot: Main has no graph n4.n77", true},
      {"Folder", "", {}, "", "--package Folder: UI/Folder.xml is a folder, not a file"},
      {"Unparsable", "", {}, "", "--package Unparsable: UI/Unparsable.xml has 1 problem, listed above"},
      {"Damaged", "", {}, "", "--package Damaged: UI/Damaged.xml has 2 problems, listed above"},
      {"Sprites", "", {}, "", "--package Sprites: UI/Sprites.xml has no component to show"},
      {"Demo", "", {}, "Latin", "--lang Latin: MultisourceXML/Multisource_Latin.xml has 1 problem, listed above"},
  };
  Write("UI/Sprites.xml", R"(<package name="Sprites"><sprite name="Coin" sprite="UI_Coin" size="9,9"/></package>)");
  // The byte E9 on its own is Latin-1 and not valid UTF-8, which is the table's one problem.
  Write("MultisourceXML/Multisource_Latin.xml",
        "<resources><string name=\"demo.title\">Niveau \xE9</string></resources>");
  std::filesystem::create_directory(scratch_.Path() / "UI" / "Folder.xml");
  // The first 200 characters open the package element and never close it.
  Write("UI/Unparsable.xml", std::string(kPackage).substr(0, 200));
  // The package is renamed to match its file, and then two positions are made unreadable, which
  // gives the "2 problems" of its case. The counts 11, 12 and 13 are the lengths of the texts
  // being replaced and must change with them.
  std::string damaged = kPackage;
  damaged.replace(damaged.find("name=\"Demo\""), 11, "name=\"Damaged\"");
  damaged.replace(damaged.find("pos=\"90,460\""), 12, "pos=\"x\"");
  damaged.replace(damaged.find("pos=\"390,650\""), 13, "pos=\"y\"");
  Write("UI/Damaged.xml", damaged);
  for (const auto& c : cases) {
    auto engine = MakeEngine();
    AppOptions options = Options(c.item);
    options.uiPackage = c.package;
    options.uiControllers = c.controllers;
    options.uiLanguage = c.lang;
    options.uiMascot = c.mascot;
    std::string error;
    EXPECT_FALSE(BuildUiShot(*engine, options, {540, 960}, error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.says << ": " << error;
    // The error is a single line even when a file has several problems; it gives their number and
    // leaves the details to the lines listed before it.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace app
