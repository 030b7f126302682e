// The popup manager's stacks: the shoot flag over any close order, a late close of an older popup, idempotent
// closing, scene loads, the language switch, subscriptions dropped on every closing path, template popups and
// the analytics reports.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/anim/animator.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_packages.h"
#include "platform/ui/ui_text.h"
#include "progression/popups/popup_backdrop.h"
#include "progression/popups/popup_manager.h"
#include "progression/popups/popup_ports.h"
#include "progression/popups/terms_popup.h"
#include "progression/popup_fixture.h"

namespace Popvale {
namespace {

using popup_test::PopupFixture;

// A plain popup on a shipped package; it listens to `lives` while it is open.
class QuitTestPopup : public engine::SceneComponentOf<QuitTestPopup, FPopup> {
 public:
  static constexpr const char* kComponentName = "QuitTestPopup";
  CallbackList<>* lives = nullptr;
  int* calls = nullptr;
  void Awake() override {
    // Set before the base Awake runs, so the base already finds the package name there.
    PackageName = "Quit";
    FPopup::Awake();
  }
  // The stored callback captures this popup and writes through the counter pointer, so it must be
  // taken off the list before the popup goes. The id returned by Add is kept for that removal in
  // OnClosing.
  void Listen(CallbackList<>& list, int& counter) {
    lives = &list;
    calls = &counter;
    subscription_ = list.Add([this] { ++*calls; });
  }

 protected:
  // Listen is optional: tests that never call it leave the list null, and closing then has nothing
  // to remove.
  void OnClosing() override {
    if (lives) lives->Remove(subscription_);
  }

 private:
  int subscription_ = 0;
};

class LoadingTestPopup : public engine::SceneComponentOf<LoadingTestPopup, FPopup> {
 public:
  static constexpr const char* kComponentName = "LoadingTestPopup";
  void Awake() override {
    PackageName = "LevelLoading";
    FPopup::Awake();
  }
  // Exempts this popup from the closing that a scene load brings to the others.
  bool SpansSceneLoad() const override { return true; }
};

// A window rather than a popup, used where the two must be treated differently: it stays open
// through a language change and opens without an analytics report.
class TermsTestWindow : public engine::SceneComponentOf<TermsTestWindow, FWindow> {
 public:
  static constexpr const char* kComponentName = "TermsTestWindow";
  void Awake() override { PackageName = "Terms"; }
};

// Counts the backdrop components in the world itself, so a backdrop dropped from the manager's
// list but left in the scene still shows up. The cast lets callers compare with plain int
// literals.
int LiveBackdrops(PopupFixture& f) {
  return int(f.engine.GetWorld().FindObjectsOfType<PopupBackdrop>().size());
}

TEST(PopupManagerTest, TheShootFlagComesBackOnlyWhenTheLastPopupClosesInEitherOrder) {
  for (const bool olderFirst : {true, false}) {
    SCOPED_TRACE(olderFirst ? "older first" : "newer first");
    // A new engine and manager for each order, so nothing left by the first pass can affect the
    // second.
    PopupFixture f;
    const size_t viewsBefore = f.Views();
    QuitTestPopup* older = f.popups->OpenFPopup<QuitTestPopup>();
    QuitTestPopup* newer = f.popups->OpenFPopup<QuitTestPopup>();
    f.runner.StepFrames(1);
    EXPECT_FALSE(f.CanShoot());
    EXPECT_EQ(f.Views(), viewsBefore + 4);  // two backdrops, two views
    EXPECT_EQ(f.popups->CurrentPanels.size(), 2u);

    QuitTestPopup* first = olderFirst ? older : newer;
    QuitTestPopup* second = olderFirst ? newer : older;
    // Remembered so the test can tell that closing the other popup neither drops nor rebuilds this
    // one's view.
    engine::ui::UiComponent* secondView = second->MainView();
    first->Close();
    f.runner.StepFrames(1);
    // One popup is still open, so the flag must stay down whichever of the two went first.
    EXPECT_FALSE(f.CanShoot());
    EXPECT_TRUE(f.popups->IsOpen(second));
    EXPECT_EQ(second->MainView(), secondView);
    EXPECT_EQ(f.popups->CurrentFPopups.size(), 1u);
    EXPECT_EQ(f.popups->CurrentPanels.size(), 1u);
    EXPECT_EQ(LiveBackdrops(f), 1);
    // Each open popup accounts for two views, its own and its backdrop's: four were added, two
    // went with the first close, two remain.
    EXPECT_EQ(f.Views(), viewsBefore + 2);

    second->Close();
    f.runner.StepFrames(1);
    EXPECT_TRUE(f.CanShoot());
    EXPECT_TRUE(f.popups->CurrentPanels.empty());
    EXPECT_EQ(LiveBackdrops(f), 0);
    EXPECT_EQ(f.Views(), viewsBefore);
  }
}

TEST(PopupManagerTest, ALateCloseOfAnOlderPopupTakesThatOneAndClosingIsIdempotent) {
  PopupFixture f;
  QuitTestPopup* older = f.popups->OpenFPopup<QuitTestPopup>();
  // A timed close of the older popup, 0.5 s from now, as a popup's own delayed callback would do.
  f.engine.Tweens().Value(0.0f, 1.0f, 0.5f, [](float) {}).OnComplete([older] { older->Close(); });
  // A Ref can still be asked whether its object lives after the object is destroyed, which the raw
  // pointer cannot tell.
  const engine::Ref<QuitTestPopup> olderRef(older);
  QuitTestPopup* newer = f.popups->OpenFPopup<QuitTestPopup>();
  // At 60 frames a second 25 frames are about 0.42 s, just short of the 0.5 s timer. The 15 frames
  // that follow bring the total to about 0.67 s, past it.
  f.runner.StepFrames(25);
  ASSERT_TRUE(olderRef.Alive());
  f.runner.StepFrames(15);
  ASSERT_FALSE(olderRef.Alive());
  // The delayed close names its popup, so it must take the older one from below and not whichever
  // is on top.
  EXPECT_TRUE(f.popups->IsOpen(newer));
  EXPECT_NE(newer->MainView(), nullptr);
  EXPECT_FALSE(f.CanShoot());

  // Closing it again, directly or through the manager, changes nothing; neither does closing one never opened.
  f.popups->CloseFPopup(older);
  // The newer popup is open at this point, so a null argument must not be read as a request to
  // close the top one: the count stays at 1.
  f.popups->CloseFPopup(nullptr);
  EXPECT_EQ(f.popups->CurrentFPopups.size(), 1u);
  // Both calls come before the next frame, so the second one reaches a popup whose close has
  // already been handled.
  newer->Close();
  newer->Close();
  f.runner.StepFrames(1);
  EXPECT_TRUE(f.popups->CurrentFPopups.empty());
  EXPECT_TRUE(f.CanShoot());
  f.popups->CloseFPopup();  // nothing open: nothing happens
  EXPECT_TRUE(f.CanShoot());
}

TEST(PopupManagerTest, ASceneLoadClosesEveryPopupButTheSpanningOne) {
  PopupFixture f;
  // Opened first and so lying under the other popup: the load has to pick by SpansSceneLoad, not
  // by position in the stack.
  LoadingTestPopup* loading = f.popups->OpenFPopup<LoadingTestPopup>();
  const engine::Ref<QuitTestPopup> other(f.popups->OpenFPopup<QuitTestPopup>());
  f.runner.StepFrames(1);
  f.engine.Scenes().LoadScene("Second");
  f.runner.StepFrames(1);
  EXPECT_FALSE(other.Alive());
  ASSERT_TRUE(f.popups->IsOpen(loading));
  EXPECT_NE(loading->MainView(), nullptr);
  // The spanning popup stays open but loses its panel, so from here on the panel list is shorter
  // than the popup list.
  EXPECT_TRUE(f.popups->CurrentPanels.empty());
  EXPECT_EQ(LiveBackdrops(f), 0);
  EXPECT_EQ(f.Views(), 1u);  // the loading popup's view, without its backdrop
  // The popup that survived still counts as open and keeps shooting off in the new scene.
  EXPECT_FALSE(f.CanShoot());

  // This popup no longer has a panel, and its close must cope with that and still bring the shoot
  // flag back.
  loading->Close();
  f.runner.StepFrames(1);
  EXPECT_TRUE(f.popups->CurrentFPopups.empty());
  EXPECT_TRUE(f.popups->CurrentPanels.empty());
  EXPECT_TRUE(f.CanShoot());
  EXPECT_EQ(f.Views(), 0u);
}

TEST(PopupManagerTest, EveryClosingPathDropsThePopupsSubscriptions) {
  // Each entry ends the popup by a different route. Some act on the popup and others on the
  // manager or the engine, so every function takes both and ignores what it does not need.
  const std::vector<std::pair<const char*, std::function<void(PopupFixture&, QuitTestPopup&)>>> paths = {
      {"Close", [](PopupFixture&, QuitTestPopup& popup) { popup.Close(); }},
      {"CloseFPopup", [](PopupFixture& f, QuitTestPopup& popup) { f.popups->CloseFPopup(&popup); }},
      {"CloseAllFPopup", [](PopupFixture& f, QuitTestPopup&) { f.popups->CloseAllFPopup(); }},
      {"scene load", [](PopupFixture& f, QuitTestPopup&) { f.engine.Scenes().LoadScene("Second"); }},
      {"language change", [](PopupFixture& f, QuitTestPopup&) { f.popups->ChangeLanguage(40); }},
      {"manager destroyed",
       [](PopupFixture& f, QuitTestPopup&) { f.engine.GetWorld().Destroy(f.popups->GetGameObject()); }},
  };
  for (const auto& [name, close] : paths) {
    SCOPED_TRACE(name);
    PopupFixture f;
    CallbackList<> lives;
    int calls = 0;
    QuitTestPopup* popup = f.popups->OpenFPopup<QuitTestPopup>([&](QuitTestPopup* p) { p->Listen(lives, calls); });
    lives.Invoke();
    // Shows that the subscription was live before the close. Without this the unchanged count at
    // the end would prove nothing.
    ASSERT_EQ(calls, 1);
    close(f, *popup);
    f.runner.StepFrames(1);
    lives.Invoke();
    EXPECT_EQ(calls, 1);
    // The unchanged count shows the callback no longer runs; the empty list shows that no entry
    // was left behind either.
    EXPECT_TRUE(lives.Empty());
  }
}

TEST(PopupManagerTest, ALanguageChangeClosesThePopupsAndRebuildsTheWindowsWithTheNewStrings) {
  PopupFixture f;
  TermsTestWindow* window = f.popups->OpenFWindow<TermsTestWindow>();
  ASSERT_NE(window->MainView(), nullptr);
  // Looks the text up through the window on every call, because the language change replaces the
  // view and a kept pointer would refer to the old one.
  auto title = [&] { return window->MainView()->GetChildByPath("n7.txt_title")->Text(); };
  const std::string english = title();
  const engine::Ref<QuitTestPopup> popup(f.popups->OpenFPopup<QuitTestPopup>());
  f.runner.StepFrames(1);
  ASSERT_FALSE(f.CanShoot());

  f.popups->ChangeLanguage(40);
  f.runner.StepFrames(1);
  EXPECT_FALSE(popup.Alive());
  EXPECT_TRUE(f.CanShoot());
  // The same window component stays registered; only the view inside it is built again.
  ASSERT_EQ(f.popups->GetPanel<TermsTestWindow>(), window);
  ASSERT_NE(window->MainView(), nullptr);
  EXPECT_EQ(title(), "条款与隐私");
  EXPECT_NE(title(), english);
  EXPECT_EQ(f.engine.Prefs().GetInt("language"), 40);
  EXPECT_NE(f.engine.GetUiPackages().GetPackage("Common"), nullptr);
  EXPECT_EQ(f.Views(), 1u);  // the window's new view only

  // A code the game does not offer changes nothing: the window and the stored language stay.
  engine::ui::UiComponent* view = window->MainView();
  f.popups->ChangeLanguage(1);
  // An unchanged pointer means the view was not rebuilt, which comparing the title alone would not
  // show.
  EXPECT_EQ(window->MainView(), view);
  EXPECT_EQ(f.engine.Prefs().GetInt("language"), 40);

  f.popups->CloseFWindows(window);
  f.popups->CloseFWindows(window);  // not open any more: ignored
  f.runner.StepFrames(1);
  EXPECT_EQ(f.popups->GetPanel<TermsTestWindow>(), nullptr);
  EXPECT_EQ(f.Views(), 0u);
}

// A template popup with an animator: it plays "Close" (shrinking and fading) and goes 0.5 s later; its panel fades
// out and goes.
class GoalsTestPopup : public engine::ComponentOf<GoalsTestPopup, Popup> {};

TEST(PopupManagerTest, ATemplatePopupOpensOverItsPanelAndClosesWithItsAnimation) {
  PopupFixture f;
  const std::string name = "Popups/LevelGoalsPopup";
  f.popups->RegisterTemplate(name, [](engine::World& world) {
    engine::GameObject* object = world.CreateTemplate("LevelGoalsPopup");
    // Gives the closing fade a sprite to work on; the alpha checks below read this child's colour.
    world.CreateObject("art", &object->GetTransform())->AddComponent<engine::SpriteRenderer>();
    object->AddComponent<engine::Animator>();
    object->AddComponent<GoalsTestPopup>();
    return object;
  });
  GoalsTestPopup* opened = nullptr;
  f.popups->OpenPopup<GoalsTestPopup>(name, [&](GoalsTestPopup* popup) { opened = popup; });
  EXPECT_EQ(opened, nullptr);  // the template loads first
  f.runner.StepFrames(2);
  ASSERT_NE(opened, nullptr);
  // Unlike the FPopup kind, an open template popup leaves the shoot flag up.
  EXPECT_TRUE(f.CanShoot());
  ASSERT_EQ(f.popups->CurrentPopups.size(), 1u);
  ASSERT_EQ(f.popups->CurrentPanels.size(), 1u);
  engine::Ref<engine::GameObject> panel = f.popups->CurrentPanels.back();
  EXPECT_EQ(panel->Name(), "Panel");
  f.runner.StepFrames(20);
  EXPECT_NEAR(panel->GetComponent<PopupBackdrop>()->Tint().a, PopupManager::kPanelAlpha, 1e-4f);
  ASSERT_EQ(f.sensers.windows.size(), 1u);
  // The reported path is the prefix followed by the registered name, here
  // "Resources/Popup/Popups/LevelGoalsPopup".
  EXPECT_EQ(f.sensers.windows[0].second, "Resources/Popup/" + name);

  engine::Ref<engine::GameObject> object = opened->GetGameObject();
  f.popups->ClosePopup();
  opened->Close();  // again: nothing more
  // Two close calls but one trigger: the second must not restart the animation.
  EXPECT_EQ(opened->animator->TriggerCount(Popup::kCloseState), 1);
  // The manager forgets the popup and its panel at once, while both objects live on for their
  // fade.
  EXPECT_TRUE(f.popups->CurrentPopups.empty());
  EXPECT_TRUE(f.popups->CurrentPanels.empty());
  const auto scale = [&] { return object->GetTransform().LocalScale().x; };
  const auto alpha = [&] { return object->GetComponentInChildren<engine::SpriteRenderer>()->GetColor().a; };
  f.runner.StepFrames(15);  // 0.25 s: on its way
  EXPECT_LT(scale(), 1.0f);
  EXPECT_GT(scale(), Popup::kCloseScale);
  EXPECT_LT(alpha(), 1.0f);
  EXPECT_GT(alpha(), 0.0f);
  f.runner.StepFrames(9);  // 0.4 s: nearly gone, still there
  EXPECT_TRUE(object.Alive());
  EXPECT_LT(alpha(), 0.5f);
  EXPECT_FALSE(panel.Alive());
  // The steps since the close now add up to 15 + 9 + 8 = 32 frames, about 0.53 s, just past the
  // 0.5 s lifetime.
  f.runner.StepFrames(8);
  EXPECT_FALSE(object.Alive());
}

TEST(PopupManagerTest, ReportsWindowsOfPopupsOnlyAndButtonsWhenTheirHandlersAreRegistered) {
  PopupFixture f;
  f.popups->OpenFWindow<TermsTestWindow>();
  EXPECT_TRUE(f.sensers.windows.empty());
  FTernsPopup* terms = f.popups->OpenFPopup<FTernsPopup>();
  ASSERT_EQ(f.sensers.windows.size(), 1u);
  EXPECT_EQ(f.sensers.windows[0].first, "Terms");
  EXPECT_EQ(f.sensers.windows[0].second, terms->MainView()->ResourceUrl());
  // Two empty addresses would also compare equal, so the comparison above needs this check beside
  // it.
  EXPECT_FALSE(f.sensers.windows[0].second.empty());
  EXPECT_TRUE(f.sensers.buttons.empty());

  f.runner.StepFrames(1);  // start: "n18" registered
  engine::ui::UiObject* accept = terms->MainView()->GetChildByPath("n7.n18");
  ASSERT_EQ(f.sensers.buttons.size(), 1u);
  EXPECT_EQ(f.sensers.buttons[0].first, "n18");

  // The same handler again: one registration, a second report; another handler adds to the list.
  int clicks = 0;
  // The owner pointer and the name identify a handler, not the lambda, so the next call with the
  // same pair counts as the same one.
  onClickAddExt(accept, {&clicks, "Count", [&] { ++clicks; }}, f.popups->sensers);
  onClickAddExt(accept, {&clicks, "Count", [&] { ++clicks; }}, f.popups->sensers);
  // One report from the popup's own registration and one for each of the two calls above, repeated
  // or not.
  EXPECT_EQ(f.sensers.buttons.size(), 3u);
  // The popup's own handler and a single "Count".
  EXPECT_EQ(ClickHandlerCount(accept), 2);
}

}  // namespace
}  // namespace Popvale
