#pragma once
// Every name of the UI packages the game's code asks for, in one table: the popups look their children up by
// these names and `popvale validate` checks that each shipped package has them, with the right kind.
//
// A requirement is (package, item, path, kind). `path` walks from the item through child names separated by
// dots ("n0.btn_sound"); the segment "[]" steps from a list into the item template its `item` address names
// ("n4.[].n3" is the tick of each language row). For a controller or a transition the last segment is its name
// and the rest is the component that owns it ("n4.stars"; "ani_show" alone belongs to the item itself).

#include <span>
#include <string_view>

namespace Popvale::ui_contract {

enum class UiKind {
  Component,   // a nested component or a button (a button is a component with a pressed look)
  Button,      // a button: greyed, toggled or titled by the code
  Text,
  Image,
  Loader,
  List,
  Graph,
  Any,         // any child: the code only clicks it, shows or hides it or reads its position
  Controller,
  Transition,
  Item,        // an item of the package the code creates (the path is empty)
};

std::string_view KindName(UiKind kind);

struct UiPackageName {
  std::string_view name;      // "Buy Boosters"
  std::string_view resource;  // "UI/Buy Boosters"
};

struct UiRequirement {
  std::string_view package;
  std::string_view item;
  std::string_view path;
  UiKind kind = UiKind::Any;
};

// A "ui://" address the code shows, and what it is.
struct UiAddress {
  std::string_view url;
  std::string_view shows;
};

// The package whose id is the prefix of every address of UiAddresses(), and that id.
inline constexpr std::string_view kIconPackage = "Common";
inline constexpr std::string_view kIconPackageId = "svt2qte9";

std::span<const UiPackageName> UiPackages();
std::span<const UiRequirement> UiRequirements();
std::span<const UiAddress> UiAddresses();

}  // namespace Popvale::ui_contract
