// Cost of the UI toolkit: building a popup view from a cached package, and a frame's UI work (transitions and
// the draw list) with two popups and the top bar open.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/resources/resources.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_packages.h"
#include "platform/ui/ui_root.h"

namespace {

// A popup about the size of the result popups: a panel with a ribbon, a star row under a controller, texts,
// buttons with titles and icons, a coin counter, and a "show" transition.
std::string PopupPackage(const std::string& name) {
  std::string stars;
  // Star i sits at x = 150 + 180 * i, so the three are at 330, 510 and 690. Each is 180 wide, so
  // they touch edge to edge and end at 870, inside the 900-wide panel.
  for (int i = 1; i <= 3; ++i) {
    stars += "<image name=\"star" + std::to_string(i) + "\" sprite=\"UI_StarEmpty\" pos=\"" +
             std::to_string(150 + i * 180) + ",80\" size=\"180,180\"><when controller=\"stars\" page=\"" +
             std::to_string(i) + " 3\" sprite=\"UI_Star\"/></image>";
  }
  std::string buttons;
  for (const char* button : {"btn_Continue", "btn_Close", "btn_retry"}) {
    buttons += std::string("<button name=\"") + button +
               "\" size=\"360,140\" pos=\"270,900\" title=\"Go\" icon=\"ui://" + name +
               "/Coin\"><image name=\"bg\" sprite=\"UI_Button\" size=\"360,140\" slice=\"30,30,30,30\"/>"
               "<loader name=\"icon\" pos=\"20,30\" size=\"80,80\"/><text name=\"title\" pos=\"100,0\" "
               "size=\"240,140\" font-size=\"56\" align=\"center\" valign=\"middle\" outline=\"#553311\" "
               "outline-width=\"3\"/></button>";
  }
  // The id is the first eight characters of the name plus a filler: Win gives Winpkg00 and Lose
  // gives Losepkg0. Names with the same first eight characters would share an id. n4 is centred as
  // written: (1080 - 900) / 2 = 90 and (1920 - 1200) / 2 = 360.
  return "<package name=\"" + name + "\" id=\"" + (name + "pkg00001").substr(0, 8) + "\">"
         "<component name=\"Main\" size=\"1080,1920\">"
         "<component name=\"n4\" pos=\"90,360\" size=\"900,1200\" relate=\"center\">"
         "<controller name=\"stars\" pages=\"none,one,two,three\"/>"
         "<image name=\"bg\" sprite=\"UI_Panel\" size=\"900,1200\" slice=\"60,60,60,60\"/>"
         "<image name=\"ribbon\" sprite=\"UI_Ribbon\" pos=\"50,-60\" size=\"800,200\"/>"
         "<text name=\"title\" text=\"Level {0}\" pos=\"100,-20\" size=\"700,120\" font-size=\"64\"/>" + stars +
         "<text name=\"txt_score\" text=\"0\" pos=\"200,400\" size=\"500,100\" font-size=\"72\"/>"
         "<loader name=\"icon\" url=\"ui://" + name + "/Coin\" pos=\"300,520\" size=\"100,100\"/>"
         "<text name=\"txt_number\" text=\"x50\" pos=\"420,520\" size=\"200,100\"/>" + buttons +
         "<graph name=\"n77\" pos=\"600,-300\" size=\"300,300\"/></component>"
         "<transition name=\"show\"><track target=\"n4\" property=\"scale\"><key time=\"0\" value=\"0.6,0.6\" "
         "ease=\"out-back\"/><key time=\"0.35\" value=\"1,1\"/></track><track target=\"n4\" property=\"alpha\">"
         "<key time=\"0\" value=\"0\"/><key time=\"0.2\" value=\"1\"/></track></transition>"
         "</component><sprite name=\"Coin\" id=\"coin001\" sprite=\"UI_Coin\" size=\"96,96\"/></package>";
}

const std::string kTopBar =
    "<package name=\"Home\" id=\"home0001\"><component name=\"Main\" size=\"1080,1920\">"
    "<component name=\"n71\" size=\"1080,200\" relate=\"width\"><image name=\"bg\" sprite=\"UI_Bar\" "
    "size=\"1080,200\" relate=\"width\"/><button name=\"btn_live\" pos=\"40,40\" size=\"300,120\"><image "
    "name=\"img_live\" sprite=\"UI_Heart\" size=\"120,120\"/><text name=\"title\" text=\"Full\" pos=\"120,0\" "
    "size=\"180,120\"/></button><button name=\"btn_coin\" pos=\"700,40\" size=\"340,120\" relate=\"right\"><image "
    "name=\"icon\" sprite=\"UI_Coin\" size=\"120,120\"/><text name=\"title\" text=\"1200\" pos=\"120,0\" "
    "size=\"220,120\"/></button></component><button name=\"n74\" pos=\"940,1780\" size=\"120,120\" "
    "relate=\"right bottom\"><image name=\"bg\" sprite=\"UI_Gear\" size=\"120,120\"/></button>"
    "</component></package>";

// The package text is read once, before the loop, so a pass times CreateComponent, the child
// lookup and the release of the view, which goes out of scope at the end of the pass.
void BM_BuildPopupFromCachedPackage(benchmark::State& state) {
  engine::Resources resources("");
  engine::ui::UiPackages packages(resources);
  packages.AddPackageFromText(PopupPackage("Win"), "UI/Win");
  size_t objects = 0;
  for (auto _ : state) {
    auto view = packages.CreateComponent("Win", "Main");
    // The markup gives n4 13 elements besides its controller, three of them stars and three
    // buttons; the reported count shows whether the whole popup was built.
    objects = view->GetChild("n4")->ChildCount();
    benchmark::DoNotOptimize(view.get());
  }
  state.counters["children of n4"] = double(objects);
}
BENCHMARK(BM_BuildPopupFromCachedPackage)->Unit(benchmark::kMicrosecond);

// One frame of UI work at 1080 x 1920: both popups' "show" running, the top bar, the draw list collected.
void BM_FrameWithTwoPopupsAndTheTopBar(benchmark::State& state) {
  // Locals are destroyed in reverse order, so the root goes before the packages, and the packages
  // before the resources they were constructed with.
  engine::Resources resources("");
  engine::ui::UiPackages packages(resources);
  packages.AddPackageFromText(PopupPackage("Win"), "UI/Win");
  packages.AddPackageFromText(PopupPackage("Lose"), "UI/Lose");
  packages.AddPackageFromText(kTopBar, "UI/Home");
  engine::ui::UiRoot root;
  root.SetWindowSize(1080, 1920);
  for (const char* name : {"Home", "Win", "Lose"}) {
    auto view = packages.CreateComponent(name, "Main");
    view->SetSize(root.Size());
    view->AddRelation(engine::ui::kRelateSize);
    // The view is moved into the root, so only the returned pointer may be used from here on. The
    // cast relies on Main being a component element in all three packages.
    engine::ui::UiComponent* shown = static_cast<engine::ui::UiComponent*>(root.AddView(std::move(view), true));
    // The null check is for Home, whose markup has no transition.
    if (engine::ui::UiTransition* show = shown->GetTransition("show")) show->Play(0);
  }
  engine::ui::UiDrawList list;
  for (auto _ : state) {
    // The step is fixed, whatever a pass takes in real time, so animation progress depends only on
    // the number of passes.
    root.Update(1.0f / 60.0f);
    list.clear();
    root.CollectDrawList(list);
    benchmark::DoNotOptimize(list.data());
  }
  // The list is cleared in each pass, so this is the item count of the last frame, not a total.
  state.counters["draw items"] = double(list.size());
}
BENCHMARK(BM_FrameWithTwoPopupsAndTheTopBar)->Unit(benchmark::kMicrosecond);

}  // namespace
