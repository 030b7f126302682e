/*
 * Accepts a link by whole-string equality; the build fails if either address stops beginning with
 * the https host.
 */
#include "progression/popups/legal_links.h"

namespace Popvale {

static_assert(url_TermsOfUse.starts_with(kLegalHost) && url_PrivacyPolicy.starts_with(kLegalHost));
static_assert(kLegalHost.starts_with("https://"));

bool IsLegalLink(std::string_view url) { return url == url_TermsOfUse || url == url_PrivacyPolicy; }

}  // namespace Popvale
