// The terms popup: its text carries exactly the two legal links, only those two addresses are ever opened, and
// accepting (the only way out) stores the consent, tells the loading screen and closes the popup.

#include <gtest/gtest.h>

#include <string>

#include "platform/prefs/prefs_store.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_text.h"
#include "progression/popups/legal_links.h"
#include "progression/popups/terms_popup.h"
#include "progression/popup_fixture.h"

namespace Popvale {
namespace {

using popup_test::PopupFixture;

// Stands in for the loading screen and counts the calls, so a missing or doubled notification
// shows.
struct FakeLoadingScreen : engine::ComponentOf<FakeLoadingScreen>, ILoadingScreen {
  int shown = 0;
  void ShowHideGameObjects() override { ++shown; }
};

engine::ui::UiText* BodyText(FTernsPopup& popup) {
  return popup.MainView()->GetChildAs<engine::ui::UiText>("n7.n15");
}

TEST(TermsPopupTest, TheTextLinksTheTwoLegalPagesAndOnlyThoseExactAddressesOpen) {
  PopupFixture f;
  FTernsPopup* terms = f.popups->OpenFPopup<FTernsPopup>();
  f.runner.StepFrames(1);
  engine::ui::UiText* body = BodyText(*terms);
  ASSERT_NE(body, nullptr);
  ASSERT_EQ(body->Links().size(), 2u);
  EXPECT_EQ(body->Links()[0].href, url_TermsOfUse);
  EXPECT_EQ(body->Links()[1].href, url_PrivacyPolicy);
  // No angle bracket may be left in the shown text: the link markup has to be parsed into Links,
  // not displayed.
  EXPECT_EQ(body->DisplayText().find('<'), std::string::npos);
  // The loop below calls this handler directly, so it must be set before going on.
  ASSERT_TRUE(body->onClickLink);

  // The refused rows each stray from a legal address in some way, such as the scheme, the host,
  // user info, a trailing slash, a query, a dotted path or letter case. Several would lead to the
  // same page once normalised, yet they must be refused, since only an exact match opens.
  const struct {
    std::string href;
    bool opens;
  } cases[] = {
      {std::string(url_TermsOfUse), true},
      {std::string(url_PrivacyPolicy), true},
      {"http://popvale.example/legal/terms-of-use", false},
      {"https://elsewhere.example/legal/terms-of-use", false},
      {"https://popvale.example.elsewhere.example/legal/privacy-policy", false},
      {"https://user@popvale.example/legal/terms-of-use", false},
      {"https://popvale.example/legal/terms-of-use/", false},
      {"https://popvale.example/legal/terms-of-use?next=x", false},
      {"https://popvale.example/legal/../legal/terms-of-use", false},
      {"HTTPS://POPVALE.EXAMPLE/legal/terms-of-use", false},
      {"javascript:alert(1)", false},
      {"", false},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.href);
    // Emptied for each case, so the expected count is 1 or 0 and never a running total.
    f.browser.opened.clear();
    body->onClickLink(each.href);
    EXPECT_EQ(f.browser.opened.size(), each.opens ? 1u : 0u);
    // A failed EXPECT does not stop the test, so the emptiness check keeps the next line from
    // reading an element that is not there.
    if (each.opens && !f.browser.opened.empty()) {
      EXPECT_EQ(f.browser.opened[0], each.href);
    }
  }
  // Links do not close the popup: only accepting does.
  EXPECT_TRUE(f.popups->IsOpen(terms));
}

TEST(TermsPopupTest, AcceptingStoresTheConsentTellsTheLoadingScreenAndCloses) {
  PopupFixture f;
  // Placed on the object carrying the screen tag before the popup opens, so it is there when
  // accepting has to notify the loading screen.
  auto* screen = f.engine.GetWorld().FindWithTag(PopupManager::kScreenTag)->AddComponent<FakeLoadingScreen>();
  FTernsPopup* terms = f.popups->OpenFPopup<FTernsPopup>();
  const engine::Ref<FTernsPopup> alive(terms);
  f.runner.StepFrames(1);
  // Opening the popup alone must not record consent. HasKey tells a missing entry from a stored 0.
  EXPECT_FALSE(f.engine.Prefs().HasKey("AcceptTerms"));
  EXPECT_FALSE(f.CanShoot());

  // A tap beside the panel lands on the modal backdrop: nothing closes.
  f.runner.Tap({20.0f, 20.0f});
  f.runner.StepFrames(1);
  EXPECT_TRUE(f.popups->IsOpen(terms));

  // A real tap at the button's centre, so the input path and the registered click handler are
  // exercised together.
  f.TapObject(*terms->MainView()->GetChildByPath("n7.n18"));
  f.runner.StepFrames(1);
  EXPECT_EQ(f.engine.Prefs().GetInt("AcceptTerms", 0), 1);
  EXPECT_EQ(screen->shown, 1);
  EXPECT_FALSE(alive.Alive());
  EXPECT_TRUE(f.popups->CurrentFPopups.empty());
  EXPECT_TRUE(f.CanShoot());
  // The popup's view and its backdrop are both gone.
  EXPECT_EQ(f.Views(), 0u);
}

}  // namespace
}  // namespace Popvale
