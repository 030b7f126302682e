#pragma once
// The UI picture of `popvale shot --scene ui`: one component of a package, at a moment of its show transition.
//
//   --package NAME           the package ("Win", "Buy Boosters"; the file UI/<NAME>.xml), required
//   --item ITEM              the component to show (default: the package's first component)
//   --controller NAME=INDEX  selects a page first (repeatable); the component's own controller of that name, else
//                            the first of its nested components' (depth first)
//   --time T                 seconds into the transition (default: its end, the finished look)
//   --mascot                 hosts the win popup's mascot in the component's graph "n4.n77" at its full size, in
//                            its animation's first pose (see progression/popups/win_mascot.h)
//   --lang CODE              the string table "MultisourceXML/Multisource_<CODE>" installed before the package is
//                            read (default: English; a missing English table is skipped quietly, a missing other
//                            one is an error)
//
// The transition is the first of "show", "ani_show", "ani_show_Mode" that the component has, else the first of
// them a nested component has (depth first); it is played from 0 and advanced in 1/60 s steps up to T, so the
// nested transitions it starts run too. A component without any is shown as declared. A component as large as
// the design (a full view) is resized to the root, so its relations follow the picture's shape; a smaller one is
// centred in the root. The view is the root's only view.
//
// Problems (a package that cannot be read, an item, controller or mascot graph that does not exist, a page out of
// range, a mascot that cannot be shown): one line saying which, and BuildUiShot returns false. A package (or
// "Common") with problems is not drawn either: the registry logs its lines and the one line says how many.

#include <string>

#include "app/command_line.h"

namespace engine {
class Engine;
}

namespace app {

inline constexpr const char* kShowTransitions[] = {"show", "ani_show", "ani_show_Mode"};

// Builds the view on the engine's UI root, laid out for a picture of `size` pixels; false with `error` set.
bool BuildUiShot(engine::Engine& engine, const AppOptions& options, ScreenSize size, std::string& error);

}  // namespace app
