/*
 * Shows the legal links, records the player's consent and lets the loading screen go on. Start
 * wires the view: a link click goes to OpenLink, which filters the address, and "n18" goes to
 * Accept. Accept and OnNoticeDismissed end alike, by calling the parent screen and then closing,
 * but only Accept writes the preference.
 */
#include "progression/popups/terms_popup.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_text.h"
#include "progression/popups/legal_links.h"
#include "progression/popups/popup_manager.h"
#include "progression/popups/popup_ports.h"

namespace Popvale {

namespace {
constexpr const char* kCloseTag = "</a>";
}

FTernsPopup::FTernsPopup()
    : replaceDic{{"A1", LinkTag(url_TermsOfUse)},
                 {"A2", kCloseTag},
                 {"A3", LinkTag(url_PrivacyPolicy)},
                 {"A4", kCloseTag}} {}

std::string FTernsPopup::LinkTag(std::string_view url) { return "<a href='" + std::string(url) + "'>"; }

void FTernsPopup::Awake() {
  // Set before the base Awake, so whatever runs there already sees "Terms".
  PackageName = std::string(kPackage);
  FPopup::Awake();
}

void FTernsPopup::Start() {
  FPopup::Start();
  engine::ui::UiComponent* view = MainView();
  if (!view) return;  // the notice stands in its place and says why
  engine::ui::UiObject* com = view->GetChild("n7");
  if (!com) {
    engine::Log::Error("FTernsPopup: the view has no \"n7\"");
    return;
  }
  com->Center();
  if (auto* text = com->GetChildAs<engine::ui::UiText>("n15")) {
    // Positional: a view text "{0}Terms{1}" becomes "<a href='URL'>Terms</a>", so the order here
    // must follow the placeholders.
    text->Format({LinkTag(url_TermsOfUse), kCloseTag, LinkTag(url_PrivacyPolicy), kCloseTag});
    text->onClickLink = [this](const std::string& href) { OpenLink(href); };
  }
  AddClick(com->GetChild("n18"), "Accept", [this] { Accept(); });
}

bool FTernsPopup::OpenLink(const std::string& href) {
  if (!IsLegalLink(href)) {
    engine::Log::Warning("FTernsPopup: the link \"" + href + "\" is not one of the legal pages; not opened");
    return false;
  }
  PopupManager* manager = PopupManager::Instance();
  // True means the address passed the check; without a manager or an opener nothing opens and the
  // result is still true.
  if (IUrlOpener* browser = manager ? manager->urlOpener : nullptr) browser->OpenUrl(href);
  return true;
}

std::string FTernsPopup::NoticeNote() const {
  return "You can play now; the terms will be shown again at the next start.";
}

void FTernsPopup::OnNoticeDismissed() {
  if (IsClosed()) return;
  if (ILoadingScreen* screen = ParentScreenAs<ILoadingScreen>()) screen->ShowHideGameObjects();
  Close();
}

void FTernsPopup::Accept() {
  // Without this a second click would call ShowHideGameObjects again.
  if (IsClosed()) return;
  GetEngine().Prefs().SetInt(kAcceptTermsKey, 1);
  // The parent is asked before Close, which may destroy this object.
  if (ILoadingScreen* screen = ParentScreenAs<ILoadingScreen>()) screen->ShowHideGameObjects();
  Close();
}

}  // namespace Popvale
