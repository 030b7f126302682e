#pragma once
// The notice a popup shows when the view of its package cannot be made (the file missing, not a file, damaged):
// a panel built in code, as the screens' own UI is, so it draws with the art and the text renderer alone,
// whatever state the package files are in. It says that a game file is damaged, gives the problem line (which
// names the file), an optional note on what happens next, and an "OK" button ("panel.ok") for the popup to wire.
//
//   "PopupNotice"            as large as the root, bound to its size; a dim backdrop takes every press
//     "panel"                centred
//       "title", "problem", "note", "ok" (a button)

#include <memory>
#include <string>

#include "platform/core/math.h"

namespace engine::ui {
class UiComponent;
}

namespace Popvale {

inline constexpr const char* kPopupNoticeName = "PopupNotice";

std::unique_ptr<engine::ui::UiComponent> MakePopupNotice(engine::Vec2 rootSize, const std::string& problem,
                                                         const std::string& note);

}  // namespace Popvale
