#pragma once
// The player's consent to the terms, which every host service waits for: tracking, adverts and the login start only
// once the terms popup has stored "AcceptTerms" = 1.

#include "platform/prefs/prefs_store.h"

namespace Popvale {

inline constexpr const char* kAcceptTermsPreference = "AcceptTerms";

inline bool TermsAccepted(const engine::PrefsStore& prefs) { return prefs.GetInt(kAcceptTermsPreference) == 1; }

}  // namespace Popvale
