// The package registry: reading once, the list pool, the translation switch, "ui://" addresses, and every kind of
// broken package file.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_list.h"
#include "platform/ui/ui_loader.h"
#include "platform/ui/ui_package_reader.h"
#include "platform/ui/ui_packages.h"
#include "platform/ui/ui_string_table.h"
#include "platform/ui/ui_text.h"
#include "support/scratch_dir.h"

namespace engine::ui {
namespace {

// Parent folders are made first because an ofstream does not create them. Binary mode keeps each
// newline and byte as given. The stream is a temporary, so the file is closed when the statement
// ends and can be read straight after. A failed write is not reported here.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

constexpr const char* kShop = R"(<package name="Shop" id="shop0001">
  <component name="Main" size="1080,1920">
    <text name="title" tid="shop.title" text="Shop" size="600,80"/>
    <button name="btn_buy" tid="shop.buy" title="Buy" size="300,120">
      <text name="title" size="300,120"/>
      <loader name="icon" size="80,80"/>
    </button>
    <list name="rows" item="ui://Shop/Row" layout="column" gap="10" size="600,500" padding="5,5,5,5">
      <item name="40"/><item name="41"/>
    </list>
    <loader name="coin" url="ui://shop0001coin001" size="100,50"/>
  </component>
  <component name="Row" id="row0001" size="600,100">
    <text name="n4" text="Row" size="600,100"/>
  </component>
  <sprite name="Coin" id="coin001" sprite="UI_Coin" size="100,100"/>
</package>)";

TEST(UiPackagesTest, APackageIsReadOnceAndItsAddressesResolve) {
  Popvale::support::ScratchDir dir;
  WriteFile(dir / "UI/Shop.xml", kShop);
  Resources resources(dir.Path().string());
  UiPackages packages(resources);
  const UiPackageDesc* shop = packages.AddPackage("UI/Shop");
  ASSERT_NE(shop, nullptr);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(shop->problems.empty()) << shop->problems.front();
  // The same pointer shows that the second call hands back the package already held, and the count
  // of 1 shows that the file was not opened again for it.
  EXPECT_EQ(packages.AddPackage("UI/Shop"), shop);
  EXPECT_EQ(packages.FilesRead(), 1);

  auto view = packages.CreateComponent("Shop", "Main");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->ResourceUrl(), "ui://Shop/Main");
  // The loader shows the sprite item at its id address, fitted inside keeping the aspect.
  auto* coin = view->GetChildAs<UiLoader>("coin");
  ASSERT_NE(coin, nullptr);
  // The address is the package id followed by the item id. What comes back is the item's sprite
  // attribute, UI_Coin, and not the item's name, Coin.
  EXPECT_EQ(coin->SpriteName(), "UI_Coin");
  UiDrawList draw;
  coin->CollectSelf(draw, UiDrawState{});
  ASSERT_EQ(draw.size(), 1u);
  // The 100 x 100 picture goes into a 100 x 50 box, so the smaller ratio wins: 50 / 100 = 0.5
  // gives 50 x 50. The spare width is split evenly, (100 - 50) / 2 = 25. The loader declares no
  // position, so 25 is the centring offset alone.
  EXPECT_FLOAT_EQ(draw[0].size.x, 50.0f);
  EXPECT_FLOAT_EQ(draw[0].transform.tx, 25.0f);
  // A component item shown in a loader is built inside it.
  coin->SetUrl("ui://Shop/Row");
  // The new address names a component and not a sprite, so the loader now has a Content() whose
  // children can be looked up like those of a view.
  ASSERT_NE(coin->Content(), nullptr);
  EXPECT_EQ(coin->Content()->GetChild("n4")->Text(), "Row");
  EXPECT_NE(packages.CreateObjectFromUrl("ui://shop0001row0001"), nullptr);
  // An address whose package exists but whose item does not gives null, so callers have to check
  // the result.
  EXPECT_EQ(packages.CreateObjectFromUrl("ui://Shop/Nothing"), nullptr);

  // Removal takes the path that was given to AddPackage, while GetPackage looks up by the name
  // attribute inside the XML.
  EXPECT_TRUE(packages.RemovePackage("UI/Shop"));
  EXPECT_EQ(packages.GetPackage("Shop"), nullptr);
  // The view built before stays whole.
  EXPECT_EQ(view->GetChildByPath("btn_buy.title")->Text(), "Buy");
}

TEST(UiPackagesTest, AListReusesItsPooledItems) {
  // No file is needed here: the package comes from the string, and the path passed with it only
  // stands for where it would have been.
  Resources resources("");
  UiPackages packages(resources);
  packages.AddPackageFromText(kShop, "UI/Shop");
  auto view = packages.CreateComponent("Shop", "Main");
  ASSERT_NE(view, nullptr);
  auto* list = view->GetChildAs<UiList>("rows");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->ChildCount(), 2u);
  EXPECT_EQ(list->ChildAt(0)->Name(), "40");
  EXPECT_EQ(list->ChildAt(1)->Position().y, 115.0f);  // padding 5, item 100, gap 10
  // Kept for comparing addresses later. They stay meaningful because the items are moved to the
  // pool and not destroyed.
  const UiObject* first = list->ChildAt(0);
  const UiObject* second = list->ChildAt(1);

  list->RemoveChildrenToPool();
  EXPECT_EQ(list->ChildCount(), 0u);
  EXPECT_EQ(list->PoolSize(), 2u);
  // A set, so the test accepts the two pooled items in either order.
  std::set<const UiObject*> reused;
  // The pool holds two items, so the first two calls must return those and the other six must
  // build new ones from the list's item address. Only the first two are recorded.
  for (int i = 0; i < 8; ++i) {
    UiObject* item = list->AddItemFromPool();
    ASSERT_NE(item, nullptr);
    if (i < 2) reused.insert(item);
  }
  EXPECT_EQ(reused, (std::set<const UiObject*>{first, second}));
  EXPECT_EQ(list->PoolSize(), 0u);
  // 8 rows of 100 and 7 gaps with padding: 5 + 800 + 70 + 5 = 880 long, the view is 500.
  EXPECT_FLOAT_EQ(list->MaxScroll(), 380.0f);
  // A target past the end is clamped to MaxScroll(), so 1000 becomes 380.
  list->ScrollTo(1000.0f);
  EXPECT_FLOAT_EQ(list->ScrollOffset(), 380.0f);
  list->RemoveChildToPool(list->ChildAt(0));
  EXPECT_EQ(list->PoolSize(), 1u);
  // The next row moves up to the top padding of 5. The list was scrolled to 380 just before, so a
  // child's position is measured in the content and does not include the scroll.
  EXPECT_EQ(list->ChildAt(0)->Position().y, 5.0f);
}

TEST(UiPackagesTest, ATranslationAppliesToPackagesAddedAfterIt) {
  Resources resources("");
  UiPackages packages(resources);
  packages.AddPackageFromText(kShop, "UI/Shop");
  auto table = UiStringTable::Parse(R"(<resources language="ChineseSimplified">
    <string name="shop.title">商店 {0}</string><string name="shop.buy">购买</string></resources>)",
                                    "MultisourceXML/Multisource_zh.xml");
  // Strings are matched to elements by key: the name in the table is the tid in the package. The
  // placeholder {0} is part of the translated text and is filled later by Format.
  EXPECT_TRUE(table->Problems().empty());
  packages.SetTranslation(table);
  // Already added: unchanged.
  EXPECT_EQ(packages.CreateComponent("Shop", "Main")->GetChild("title")->Text(), "Shop");
  // Setting a table does not touch packages already added, so a change of language needs this
  // order: set the table, remove the packages, add them again, then build new views.
  packages.RemoveAllPackages();
  packages.AddPackageFromText(kShop, "UI/Shop");
  auto view = packages.CreateComponent("Shop", "Main");
  auto* title = view->GetChildAs<UiText>("title");
  title->Format({"7"});
  // The placeholder came from the translated string, so this shows that Format works on the
  // translation and not on the text declared in the package.
  EXPECT_EQ(title->DisplayText(), "商店 7");
  EXPECT_EQ(view->GetChildAs<UiButton>("btn_buy")->Title(), "购买");
  // A text without a tid in the table keeps its own.
  EXPECT_EQ(view->GetChildByPath("rows.40.n4")->Text(), "Row");
}

TEST(UiPackagesTest, TextsFillPlaceholdersAndFindTheirLinks) {
  UiText text;
  // The link tags arrive as arguments, so links must be looked for after the placeholders are
  // filled. D2 pads to two digits, so 7 becomes 07 and 12 stays as it is. {9} has no argument and
  // is left standing.
  text.SetText("Read {0}the terms{1} and {2}the policy{3}. {4:D2}:{5:D2} {9}");
  text.Format({"<a href='https://x.test/terms'>", "</a>", "<a href=\"https://x.test/pp\">", "</a>", "7", "12"});
  EXPECT_EQ(text.DisplayText(), "Read the terms and the policy. 07:12 {9}");
  ASSERT_EQ(text.Links().size(), 2u);
  // begin and end are offsets into the display text, where the tags are gone: "Read " takes 5
  // characters, so the first link runs from 5 to 14.
  EXPECT_EQ(text.DisplayText().substr(text.Links()[0].begin, text.Links()[0].end - text.Links()[0].begin),
            "the terms");
  EXPECT_EQ(text.Links()[1].href, "https://x.test/pp");
  // The box is far wider than the text, 40 characters of 11 px or 440 px, so everything stays on
  // one line and a character's x is its index times 11.
  text.SetSize({2000, 100});
  UiTextRun style;
  style.fontSize = 20.0f;  // 11 px per ASCII character
  text.SetStyle(style);
  // The link covers x from 55 up to 154, so 58 falls in its first letter. The point x = 2 below is
  // in the "R" of "Read", outside any link, and gives null.
  ASSERT_NE(text.LinkAt({5 * 11 + 3, 10}), nullptr);
  EXPECT_EQ(*text.LinkAt({5 * 11 + 3, 10}), "https://x.test/terms");
  EXPECT_EQ(text.LinkAt({2, 10}), nullptr);
}

// Every kind of broken input: one line naming the file and the place, the rest of the package still built.
TEST(UiPackagesTest, BrokenPackagesAreReportedAndBuiltWithoutTheBrokenPart) {
  struct Case {
    const char* name;
    std::string xml;                 // empty: no file at all
    const char* problem;             // a fragment of the one line expected
    std::vector<std::string> built;  // children of "Main" that must exist (empty list: no Main at all)
  };
  auto package = [](const std::string& body, const std::string& items = "") {
    return "<package name=\"Bad\" id=\"bad00001\">\n<component name=\"Main\" size=\"100,100\">\n<image name=\"ok\" "
           "sprite=\"Known\" size=\"10,10\"/>\n" +
           body + "\n</component>\n" + items + "</package>";
  };
  std::string manyImages, deepGroups;
  // Five past the limit. The expected message spells out 20000, so a change of kUiMaxNodes needs a
  // change there too.
  for (int i = 0; i < kUiMaxNodes + 5; ++i) manyImages += "<image name=\"m" + std::to_string(i) + "\" sprite=\"Known\"/>";
  // All groups are opened before any is closed, so each one sits inside the one before it.
  for (int i = 0; i < kUiMaxDepth + 5; ++i) deepGroups += "<group name=\"g" + std::to_string(i) + "\">";
  for (int i = 0; i < kUiMaxDepth + 5; ++i) deepGroups += "</group>";
  // A bad attribute costs only itself, so its element is still in the list of children expected.
  // That list checks presence only: it does not prove that a rejected element is absent. A missing
  // file is reported by its path without the extension and without a line number.
  const std::vector<Case> cases = {
      {"missing file", "", "UI/Bad: ", {}},
      {"not XML", "<package name=\"Bad\"><component", "UI/Bad.xml:1: not well-formed XML", {}},
      {"wrong root", "<skeleton name=\"Bad\"/>", "UI/Bad.xml:1: the root element must be <package>", {}},
      {"unknown element", package("<widget name=\"w\"/>"), "UI/Bad.xml:4: unknown element <widget>", {"ok"}},
      {"unknown attribute value", package("<list name=\"l\" layout=\"diagonal\"/>"),
       "UI/Bad.xml:4: <list name=\"l\">: layout=\"diagonal\" is not one of column|row|grid", {"ok", "l"}},
      {"unknown attribute", package("<image name=\"i\" sprite=\"Known\" colour=\"#FFFFFF\"/>"),
       "UI/Bad.xml:4: <image name=\"i\">: unknown attribute colour", {"ok", "i"}},
      {"missing picture", package("<image name=\"i\" sprite=\"Nope\"/>"),
       "UI/Bad.xml:4: <image name=\"i\">: there is no sprite \"Nope\"", {"ok", "i"}},
      {"missing item", package("<loader name=\"l\" url=\"ui://Bad/Nope\"/>"),
       "UI/Bad.xml:4: url \"ui://Bad/Nope\": no such item", {"ok", "l"}},
      {"missing src", package("<component name=\"c\" src=\"Nope\"/>"), "UI/Bad.xml:4: src \"Nope\"", {"ok", "c"}},
      {"missing transition target", package("<transition name=\"t\"><track target=\"ghost\" property=\"alpha\">"
                                             "<key time=\"0\" value=\"1\"/></track></transition>"),
       "UI/Bad.xml:4: <transition name=\"t\">: no child \"ghost\"", {"ok"}},
      {"unknown controller", package("<image name=\"i\" sprite=\"Known\"><when controller=\"c9\" page=\"0\"/></image>"),
       "UI/Bad.xml:4: <when controller=\"c9\">: no such controller", {"ok", "i"}},
      {"absurd size", package("<image name=\"i\" sprite=\"Known\" size=\"1e30,5\"/>"),
       "UI/Bad.xml:4: <image name=\"i\">: size=\"1e30,5\" is not a size", {"ok", "i"}},
      {"negative size", package("<image name=\"i\" sprite=\"Known\" size=\"-5,5\"/>"), "size=\"-5,5\" is not a size",
       {"ok", "i"}},
      {"absurd columns", package("<list name=\"l\" layout=\"grid\" columns=\"99999999\"/>"),
       "columns=\"99999999\" is not a whole number from 1 to 100", {"ok", "l"}},
      {"bad key value", package("<transition name=\"t\"><track target=\"ok\" property=\"pos\"><key time=\"0\" "
                                "value=\"x\"/></track></transition>"),
       "UI/Bad.xml:4: <key>: value=\"x\" does not fit", {"ok"}},
      {"too many elements", package(manyImages), "UI/Bad.xml:4: more than 20000 elements", {"ok", "m0"}},
      {"nested too deep", package(deepGroups), "levels; left out", {"ok", "g0"}},
      {"cycle through itself", package("<component name=\"me\" src=\"Main\"/>"),
       "UI/Bad.xml:4: src \"ui://Bad/Main\" contains itself (Bad/Main -> Bad/Main)", {"ok", "me"}},
      {"cycle through another",
       package("<component name=\"a\" src=\"Other\"/>",
               "<component name=\"Other\" size=\"1,1\"><loader name=\"back\" url=\"ui://Bad/Main\"/></component>"),
       "contains itself (Bad/Main -> Bad/Other -> Bad/Main)", {"ok", "a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Popvale::support::ScratchDir dir;
    // The case without XML writes nothing, so AddPackage finds no file.
    if (!c.xml.empty()) WriteFile(dir / "UI/Bad.xml", c.xml);
    Resources resources(dir.Path().string());
    UiPackages packages(resources);
    // Known is the only sprite name accepted, so the good images add no line to the log and any
    // other name counts as a fault.
    packages.SetSpriteCheck([](std::string_view sprite) { return sprite == "Known"; });
    // The capture starts before the package is added and lasts until after Main is built, so
    // faults found while reading and faults found while building fall under the same count.
    LogCapture log;
    packages.AddPackage("UI/Bad");
    // Main is asked for only when the package and the item both exist; otherwise main stays null,
    // which is what the cases with an empty list expect.
    std::unique_ptr<UiComponent> main = packages.GetPackage("Bad") && packages.GetPackage("Bad")->FindItem("Main")
                                            ? packages.CreateComponent("Bad", "Main")
                                            : nullptr;
    EXPECT_TRUE(log.Contains(c.problem)) << log.Text();
    // Exactly one line, even where several elements are over a limit: one fault must not set off
    // follow-up messages.
    EXPECT_EQ(log.LineCount(), 1) << log.Text();
    if (c.built.empty()) {
      EXPECT_EQ(main, nullptr);
    } else {
      // ASSERT leaves the whole test function, so the cases after a failing one are not run.
      ASSERT_NE(main, nullptr);
      for (const std::string& child : c.built) EXPECT_NE(main->GetChild(child), nullptr) << child;
    }
  }
}

TEST(UiPackagesTest, BrokenStringTablesKeepTheirGoodStrings) {
  auto table = UiStringTable::Parse(
      "<resources>\n<string name=\"a\">A</string>\n<string>no name</string>\n<string name=\"a\">again</string>\n"
      "<thing/>\n<string name=\"b\">B</string>\n</resources>",
      "MultisourceXML/Multisource_en.xml");
  // Of three named strings two share the name "a". The first one wins and the second is reported,
  // not stored.
  EXPECT_EQ(table->Size(), 2u);
  EXPECT_EQ(*table->Find("a"), "A");
  ASSERT_EQ(table->Problems().size(), 3u);
  EXPECT_EQ(table->Problems()[0], "MultisourceXML/Multisource_en.xml:3: a <string> without a name");
  EXPECT_NE(table->Problems()[2].find(":5: unknown element <thing>"), std::string::npos);
  // Malformed XML still gives a table that can be called, only with nothing in it.
  EXPECT_EQ(UiStringTable::Parse("<resources><string", "x.xml")->Size(), 0u);
}

// Text the table cannot hold as it is: one line each, and nothing the player reads is cut or garbled.
TEST(UiPackagesTest, StringTablesReadWholeTextsAndRefuseBytesThatAreNotUtf8) {
  auto marked = UiStringTable::Parse(
      "<resources>\n<string name=\"a\">Sc<b>o</b>re<!-- c --> all</string>\n</resources>", "t.xml");
  ASSERT_NE(marked->Find("a"), nullptr);
  // The text inside the nested element is joined in place and the comment is dropped: Sc + o + re
  // + " all".
  EXPECT_EQ(*marked->Find("a"), "Score all");
  EXPECT_EQ(marked->Problems(),
            std::vector<std::string>{"t.xml:2: the string \"a\" holds the element <b>; its text is read as plain "
                                     "text (write markup escaped, as &lt;b&gt;)"});

  std::string deep = "<resources><string name=\"d\">";
  // Reading text with one nested call per level would need 200000 stack frames here, so this
  // guards against recursion over the depth of a file.
  for (int i = 0; i < 200000; ++i) deep += "<b>";
  deep += "x";
  for (int i = 0; i < 200000; ++i) deep += "</b>";
  auto nested = UiStringTable::Parse(deep + "</string></resources>", "t.xml");
  ASSERT_NE(nested->Find("d"), nullptr);
  EXPECT_EQ(*nested->Find("d"), "x");

  auto latin1 = UiStringTable::Parse(
      "<resources>\n<string name=\"a\">ok</string>\n<string name=\"b\">"
      "confidentialit\xE9</string>\n</resources>",
      "t.xml");
  EXPECT_EQ(latin1->Size(), 0u);
  EXPECT_EQ(latin1->Problems(),
            std::vector<std::string>{"t.xml:3: not UTF-8 text (the byte 0xE9); the table is not used"});
}

// A file with a great many faults lists the first of them and says once that there are more.
TEST(UiPackagesTest, ProblemLinesOfOneFileAreCapped) {
  std::string strings = "<resources>";
  std::string images;
  for (int i = 0; i < 500; ++i) {
    strings += "<string>no name</string>";
    images += "<image name=\"i" + std::to_string(i) + "\" pos=\"x\"/>";
  }
  const auto table = UiStringTable::Parse(strings + "</resources>", "t.xml");
  // The reader is called directly, without a registry, so the faults are taken from the
  // description's own list and not from the log.
  const auto package =
      ReadUiPackage("<package name=\"Bad\"><component name=\"Main\">" + images + "</component></package>", "UI/Bad");
  const std::vector<std::string>* files[] = {&table->Problems(), &package->problems};
  for (const std::vector<std::string>* lines : files) {
    // 500 faults went in: 40 are listed and the last line says that there are more.
    ASSERT_EQ(lines->size(), 41u);
    // Cuts off the place in front of the first colon and space, since it differs between the two
    // files. A last line without that separator would make substr throw.
    EXPECT_EQ(lines->back().substr(lines->back().find(": ")), ": more problems, not listed");
  }
}

}  // namespace
}  // namespace engine::ui
