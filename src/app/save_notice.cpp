/*
 * Maps each reason the preference store can refuse a save to a fixed player-facing sentence,
 * returned as a view of a string literal.
 */
#include "app/save_notice.h"

namespace app {

std::string_view SaveNoticeFor(engine::PrefsSaveRefusal refusal) {
  switch (refusal) {
    case engine::PrefsSaveRefusal::InUse: return "Another game is using this save: progress made here is not saved";
    case engine::PrefsSaveRefusal::ReadOnly: return "The save is read-only: progress made here is not saved";
    case engine::PrefsSaveRefusal::Unreadable: return "The save cannot be read: progress made here is not saved";
    case engine::PrefsSaveRefusal::DamagedKept:
      return "The save is damaged and kept as it is: progress made here is not saved";
    // An empty view, for a value without a sentence above.
    default: return {};
  }
}

}  // namespace app
