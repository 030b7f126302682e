#pragma once
// The line a window shows while the preference store keeps the player's progress in memory instead of saving it
// (another game holds the save, the player made it read-only, it could not be read or set aside).

#include <string_view>

#include "platform/prefs/prefs_store.h"

namespace app {

// "" when saves are allowed.
std::string_view SaveNoticeFor(engine::PrefsSaveRefusal refusal);

}  // namespace app
