#pragma once
// The two legal pages the game links to (the terms popup's text and the settings buttons), and the only
// addresses the game ever opens in the browser from a text link.
//
// A link is opened only when it equals one of the two addresses byte for byte: an https address on the game's
// own host, with the exact path. Anything else (another host, http, a path with a suffix, a query, a userinfo
// part, upper-case variants) is refused.

#include <string_view>

namespace Popvale {

// The host of the legal pages (a setting of the maker's account).
inline constexpr std::string_view kLegalHost = "https://popvale.example";
inline constexpr std::string_view url_TermsOfUse = "https://popvale.example/legal/terms-of-use";
inline constexpr std::string_view url_PrivacyPolicy = "https://popvale.example/legal/privacy-policy";

bool IsLegalLink(std::string_view url);

}  // namespace Popvale
