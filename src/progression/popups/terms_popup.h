#pragma once
// FTernsPopup: the terms-of-use and privacy-policy consent of the loading screen (package "Terms", item "Main"),
// shown until accepted.
//
// Start: "n7" (com) is centred; its text "n15" holds a format text whose {0}..{3} become the opening link tag of
// the terms page, "</a>", the opening link tag of the privacy page and "</a>". A click on a link opens its
// address in the browser (IUrlOpener) only when it is one of the two legal pages exactly (legal_links.h); any
// other address is refused with a warning line. "n18" accepts: stores "AcceptTerms" = 1, calls
// ShowHideGameObjects() on the parent screen's ILoadingScreen and closes the popup. Accepting is the only way
// to close it.
//
// Terms that cannot be shown (the package damaged or missing): the popup notice says so, and its "OK" lets the
// game go on to the level list without storing "AcceptTerms", so the terms are asked for again at every start
// until the file reads. A player who cannot read the terms cannot accept them, and a broken file must not lock
// them out of the game either.

#include <map>
#include <string>
#include <string_view>

#include "progression/preference_keys.h"
#include "platform/scene/component.h"
#include "progression/popups/fpopup.h"

namespace Popvale {

class FTernsPopup : public engine::SceneComponentOf<FTernsPopup, FPopup> {
 public:
  static constexpr const char* kComponentName = "FTernsPopup";
  static constexpr std::string_view kPackage = "Terms";
  static constexpr std::string_view kAcceptTermsKey = prefs_keys::kAcceptTerms;

  FTernsPopup();

  // "A1".."A4": the two opening link tags and their closing tags.
  std::map<std::string, std::string> replaceDic;

  // The opening link tag of a page: <a href='URL'>.
  static std::string LinkTag(std::string_view url);
  // What a click on the link `href` does: opens it when it is a legal page; false (and a warning) otherwise.
  bool OpenLink(const std::string& href);
  void Accept();

  void Awake() override;
  void Start() override;

 protected:
  std::string NoticeNote() const override;
  void OnNoticeDismissed() override;
};

}  // namespace Popvale
