/*
 * Keeps the UI names, resource paths and icon addresses as compile-time tables and hands them out
 * as read-only spans, with one helper that turns a kind into a word. Nothing is loaded, parsed or
 * checked here; whoever takes a span walks the paths and compares the kinds. The tables are joined
 * only by text: the first field of a requirement repeats a name of the package table, whose second
 * field gives the resource path. No state ever changes, so the functions can be called in any
 * order and as often as needed.
 */
#include "progression/ui_contract.h"

#include <array>

namespace Popvale::ui_contract {

namespace {

using enum UiKind;

// The element type and the length are deduced from the rows, so a new package needs a row but no
// count. Names are compared as plain text, so a row must be spelled exactly as in kRequirements,
// spaces included: "Buy Heath" there finds "UI/Buy Heath" here. Each package that kRequirements
// mentions has its row in this table.
constexpr std::array kPackages = {
    UiPackageName{"Common", "UI/Common"},
    UiPackageName{"Terms", "UI/Terms"},
    UiPackageName{"Settings", "UI/Settings"},
    UiPackageName{"Pause", "UI/Pause"},
    UiPackageName{"StartGame", "UI/StartGame"},
    UiPackageName{"LevelLoading", "UI/LevelLoading"},
    UiPackageName{"Win", "UI/Win"},
    UiPackageName{"Lose", "UI/Lose"},
    UiPackageName{"Revival", "UI/Revival"},
    UiPackageName{"Buy Boosters", "UI/Buy Boosters"},
    UiPackageName{"Buy Heath", "UI/Buy Heath"},
    UiPackageName{"Quit", "UI/Quit"},
    UiPackageName{"Home", "UI/Home"},
};

// Rows of one item stand together and start with the empty-path row for the item itself. Only dots
// split a path, so "buy Boosters.icon" has two segments and the space belongs to the first.
// Traced: "n4.n63.ani_caidai" goes from the Win item to n4, then to n63, and asks n63 for a
// transition called ani_caidai. A parent may be required only through its children: Pause has no
// row for n0, yet "n0.btn_retry" cannot resolve without it. The kind is chosen per use, so
// btn_retry is Any in Pause but Button in Lose.
constexpr std::array kRequirements = {
    // The sparkle and the flying coin of the win popup.
    UiRequirement{"Common", "Com_imageAndWarr", "", Item},
    UiRequirement{"Common", "Com_imageAndWarr", "graph", Graph},
    UiRequirement{"Common", "Com_imageAndWarr", "loader", Loader},

    UiRequirement{"Terms", "Main", "", Item},
    UiRequirement{"Terms", "Main", "n7", Component},
    UiRequirement{"Terms", "Main", "n7.n15", Text},
    UiRequirement{"Terms", "Main", "n7.n18", Any},

    UiRequirement{"Settings", "Main", "", Item},
    UiRequirement{"Settings", "Main", "n0", Component},
    UiRequirement{"Settings", "Main", "n0.btn_sound", Button},
    UiRequirement{"Settings", "Main", "n0.btn_music", Button},
    UiRequirement{"Settings", "Main", "n0.btn_ts", Any},
    UiRequirement{"Settings", "Main", "n0.btn_pp", Any},
    UiRequirement{"Settings", "Main", "n0.btn_sup", Any},
    UiRequirement{"Settings", "Main", "n0.txt_v", Text},
    UiRequirement{"Settings", "Main", "n0.btn_close", Any},
    UiRequirement{"Settings", "Main", "n0.btn_lan", Any},
    UiRequirement{"Settings", "language", "", Item},
    UiRequirement{"Settings", "language", "n4", List},
    UiRequirement{"Settings", "language", "n4.[].n4", Text},
    UiRequirement{"Settings", "language", "n4.[].n3", Image},
    UiRequirement{"Settings", "language", "n3", Button},

    UiRequirement{"Pause", "Main", "", Item},
    UiRequirement{"Pause", "Main", "ani_show", Transition},
    UiRequirement{"Pause", "Main", "bg", Any},
    UiRequirement{"Pause", "Main", "n0.btn_retry", Any},
    UiRequirement{"Pause", "Main", "n0.btn_quit", Any},
    UiRequirement{"Pause", "Main", "n0.btn_sound", Button},
    UiRequirement{"Pause", "Main", "n0.btn_music", Button},

    UiRequirement{"Quit", "Main", "", Item},
    UiRequirement{"Quit", "Main", "quit_level", Component},
    UiRequirement{"Quit", "Main", "ani_show", Transition},
    UiRequirement{"Quit", "Main", "quit_level.c1", Controller},
    UiRequirement{"Quit", "Main", "quit_level.btn_Close", Any},
    UiRequirement{"Quit", "Main", "quit_level.btn_playOn", Any},
    UiRequirement{"Quit", "Main", "quit_level.btn_quit", Any},

    UiRequirement{"StartGame", "Main", "", Item},
    UiRequirement{"StartGame", "Main", "n0", Component},
    UiRequirement{"StartGame", "Main", "n0.title", Text},
    UiRequirement{"StartGame", "Main", "n0.model", Controller},
    UiRequirement{"StartGame", "Main", "n0.n30", Loader},
    UiRequirement{"StartGame", "Main", "n0.txt_number", Text},
    UiRequirement{"StartGame", "Main", "ani_show_Mode", Transition},
    UiRequirement{"StartGame", "Main", "n0.btn_Close", Any},
    UiRequirement{"StartGame", "Main", "n0.btn_Play", Any},

    UiRequirement{"Win", "Main", "", Item},
    UiRequirement{"Win", "Main", "n4", Component},
    UiRequirement{"Win", "Main", "GoldItem", Component},
    UiRequirement{"Win", "Main", "GoldItem.title", Text},
    UiRequirement{"Win", "Main", "GoldItem.icon", Any},
    UiRequirement{"Win", "Main", "n4.txt_score", Text},
    UiRequirement{"Win", "Main", "n4.icon", Any},
    UiRequirement{"Win", "Main", "n4.txt_number", Text},
    UiRequirement{"Win", "Main", "n4.title", Text},
    UiRequirement{"Win", "Main", "n4.stars", Controller},
    UiRequirement{"Win", "Main", "n4.stars_1", Any},
    UiRequirement{"Win", "Main", "n4.stars_2", Any},
    UiRequirement{"Win", "Main", "n4.stars_3", Any},
    UiRequirement{"Win", "Main", "n4.btn_Continue", Any},
    UiRequirement{"Win", "Main", "n4.btn_Close", Any},
    UiRequirement{"Win", "Main", "n4.n77", Graph},
    UiRequirement{"Win", "Main", "n4.n63", Component},
    UiRequirement{"Win", "Main", "ani_show_Mode", Transition},
    UiRequirement{"Win", "Main", "n4.ani_show", Transition},
    UiRequirement{"Win", "Main", "ani_coin", Transition},
    UiRequirement{"Win", "Main", "n4.n63.ani_caidai", Transition},

    UiRequirement{"Lose", "Main", "", Item},
    UiRequirement{"Lose", "Main", "lose", Component},
    UiRequirement{"Lose", "Main", "lose.btn_Close", Any},
    UiRequirement{"Lose", "Main", "lose.btn_retry", Button},
    UiRequirement{"Lose", "Main", "lose.icon", Loader},
    UiRequirement{"Lose", "Main", "lose.txt_number", Text},

    UiRequirement{"Revival", "Main", "", Item},
    UiRequirement{"Revival", "Main", "com_revival", Component},
    UiRequirement{"Revival", "Main", "com_revival.btn_Close", Any},
    UiRequirement{"Revival", "Main", "btn_live", Component},
    UiRequirement{"Revival", "Main", "btn_live.title", Text},
    UiRequirement{"Revival", "Main", "btn_live.img_live", Component},
    UiRequirement{"Revival", "Main", "btn_live.img_live.n3", Text},
    UiRequirement{"Revival", "Main", "btn_coins", Button},
    UiRequirement{"Revival", "Main", "com_revival.btn_Relife_AddFive", Button},
    UiRequirement{"Revival", "Main", "com_revival.btn_Relife_WatchVideo", Any},

    UiRequirement{"Buy Boosters", "Main", "", Item},
    UiRequirement{"Buy Boosters", "Main", "buy Boosters", Component},
    UiRequirement{"Buy Boosters", "Main", "buy Boosters.txt_number", Text},
    UiRequirement{"Buy Boosters", "Main", "buy Boosters.icon", Loader},
    UiRequirement{"Buy Boosters", "Main", "buy Boosters.btn_buy", Button},
    UiRequirement{"Buy Boosters", "Main", "buy Boosters.btn_ad", Any},
    UiRequirement{"Buy Boosters", "Main", "buy Boosters.title", Text},
    UiRequirement{"Buy Boosters", "Main", "buy Boosters.txt_des", Text},
    UiRequirement{"Buy Boosters", "Main", "buy Boosters.btn_close", Any},
    UiRequirement{"Buy Boosters", "Main", "ani_show", Transition},

    UiRequirement{"Buy Heath", "Main", "", Item},
    UiRequirement{"Buy Heath", "Main", "buy Boosters", Component},
    UiRequirement{"Buy Heath", "Main", "buy Boosters.btn_close", Any},
    UiRequirement{"Buy Heath", "Main", "buy Boosters.btn_buy", Button},
    UiRequirement{"Buy Heath", "Main", "buy Boosters.btn_ad", Any},
    UiRequirement{"Buy Heath", "Main", "ani_show", Transition},

    UiRequirement{"LevelLoading", "Main", "", Item},
    UiRequirement{"LevelLoading", "Main", "show", Transition},

    UiRequirement{"Home", "Main", "", Item},
    UiRequirement{"Home", "Main", "n71", Component},
    UiRequirement{"Home", "Main", "n71.btn_live", Component},
    UiRequirement{"Home", "Main", "n71.btn_live.title", Text},
    UiRequirement{"Home", "Main", "n71.btn_live.img_live", Component},
    UiRequirement{"Home", "Main", "n71.btn_live.img_live.n3", Text},
    UiRequirement{"Home", "Main", "n71.btn_coin", Component},
    UiRequirement{"Home", "Main", "n71.btn_coin.title", Text},
    UiRequirement{"Home", "Main", "n74", Any},
};

constexpr std::array kAddresses = {
    UiAddress{"ui://svt2qte9fgshxip", "goal icon: bubbles of a colour"},
    UiAddress{"ui://svt2qte9fgshxiq", "goal icon: collectables"},
    UiAddress{"ui://svt2qte9fgshxir", "goal icon: leaves"},
    UiAddress{"ui://svt2qte9fgshxio", "goal icon: any other goal"},
    UiAddress{"ui://svt2qte9jdivxhe", "coin"},
    UiAddress{"ui://svt2qte9jdivxhh", "booster icon: rainbow bubble"},
    UiAddress{"ui://svt2qte9jdivxhf", "booster icon: horizontal bomb"},
    UiAddress{"ui://svt2qte9jdivxhd", "booster icon: circle bomb"},
    UiAddress{"ui://svt2qte9jdivxhg", "booster icon: missile"},
};

}  // namespace

// The words are string literals, so the returned view stays valid for the whole run and the caller
// has nothing to copy or free. The bare enumerator names below work because the using enum in the
// unnamed namespace is visible here too.
std::string_view KindName(UiKind kind) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point here
  // when UiKind grows.
  switch (kind) {
    case Component: return "component";
    case Button: return "button";
    case Text: return "text";
    case Image: return "image";
    case Loader: return "loader";
    case List: return "list";
    case Graph: return "graph";
    // The word is "child" rather than "any", since such a row still demands that a child exists
    // and leaves only its kind open.
    case Any: return "child";
    case Controller: return "controller";
    case Transition: return "transition";
    case Item: return "item";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer; without
  // this return, running off the end would be undefined behaviour.
  return "child";
}

// The span refers to the static array itself and carries its length, so it costs no copy and never
// dangles. The array is constant-initialised, which makes this usable even from another file's
// static initialisers.
std::span<const UiPackageName> UiPackages() { return kPackages; }
// Rows come in table order, with an item's own row ahead of its children, so a caller that goes
// through them in sequence meets a missing item before anything inside it.
std::span<const UiRequirement> UiRequirements() { return kRequirements; }
std::span<const UiAddress> UiAddresses() { return kAddresses; }

}  // namespace Popvale::ui_contract
