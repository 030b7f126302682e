/*
 * Takes the player from launch to the level list. Created does the launch bookkeeping, and Start
 * either loads the list directly or opens the terms popup, which hands control back through
 * ShowHideGameObjects. BuildView has to run before Start, since it fills the list of objects that
 * Start hides. The flag leaving_ is shared by both ways out and keeps a second load from starting.
 */
#include "progression/loading_screen.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_packages.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_text.h"
#include "progression/data_manager.h"
#include "progression/game_scenes.h"
#include "progression/managers.h"
#include "progression/popups/popup_manager.h"
#include "progression/popups/terms_popup.h"
#include "progression/preference_keys.h"
#include "progression/scenes_manager.h"
#include "progression/screen_ui.h"
#include "progression/transition.h"
#include "services/host_receiver_object.h"

namespace Popvale {

namespace {

constexpr int64_t kSecondsPerHour = 3600;

}  // namespace

void LoadingScreen::Created() {
  // Has to come first: the progress store used below is one of the managers made here.
  Managers::Init(GetGameObject()->GetWorld());
  DataManager* data = DataManager::Instance();
  if (!data) return;
  // Runs before the first-open date is read, so at the very first launch the elapsed time is about
  // zero and no event is sent.
  data->RecordOpenDates();
  engine::PrefsStore& prefs = data->Prefs();
  // The key is written only together with the event, so its presence means the event has already
  // gone out.
  if (prefs.HasKey(kOpenAfter24HoursKey)) return;
  const std::optional<CivilDateTime> firstOpen = data->ReadStoredDate(prefs_keys::kFirstOpen);
  if (!firstOpen) return;
  const int64_t elapsed = data->Now().SecondsSinceEpoch() - firstOpen->SecondsSinceEpoch();
  // Both bounds are exclusive: 90000 seconds (25 hours) sends the event, while exactly 86400 or
  // 172800 does not. A player who first returns after 50 hours gets neither the event nor the
  // mark.
  if (elapsed > 24 * kSecondsPerHour && elapsed < 48 * kSecondsPerHour) {
    data->Analytics.SendMessage(kOpenAfter24HoursKey);
    prefs.SetInt(kOpenAfter24HoursKey, 1);
  }
}

void LoadingScreen::Start() {
  BaseScreen::Start();
  engine::Engine& engine = GetEngine();
  engine.GetUiPackages().AddPackage(PopupManager::kCommonPackage);

  if (engine.Prefs().GetInt(kAcceptTermsKey) == 1) {
    // Marks the departure, so a later ShowHideGameObjects call shows the objects but starts no
    // second load.
    leaving_ = true;
    ScenesManager::Instance()->LoadScene(kLevelScreenScene);
    return;
  }
  for (engine::ui::UiObject* object : HideGameObjects) object->SetVisible(false);
  if (PopupManager* popups = PopupManager::Instance()) {
    terms_ = engine::Ref<FTernsPopup>(popups->OpenFPopup<FTernsPopup>());
  }
}

// Gives nullptr when Start took the direct way and opened no popup.
FTernsPopup* LoadingScreen::TermsPopup() const { return terms_.Get(); }

void LoadingScreen::ShowHideGameObjects() {
  for (engine::ui::UiObject* object : HideGameObjects) object->SetVisible(true);
  // The objects are shown before this test, so they come back even when a load is already under
  // way.
  if (leaving_) return;
  // The stored answer is read again because the popup may also call this without acceptance; then
  // the level list still loads, but no services start and no login event is sent.
  if (GetEngine().Prefs().GetInt(kAcceptTermsKey) == 1) {
    // The host services (analytics, adverts, the quick login) start first, so the event follows the login.
    if (auto* receiver = GetGameObject()->GetWorld().FindObjectOfType<HostReceiverObject>()) {
      receiver->StartServicesOnceConsented();
    }
    if (DataManager* data = DataManager::Instance()) data->Analytics.SendMessage("login");
  }
  leaving_ = true;
  Transition::LoadLevel(GetGameObject()->GetWorld(), kLevelScreenScene);
}

void LoadingScreen::BuildView() {
  using screen_ui::AddImage;
  using screen_ui::AddText;
  engine::ui::UiRoot& root = GetEngine().GetUi();
  auto view = std::make_unique<engine::ui::UiComponent>();
  view->SetName("LoadingScreen");
  view->SetSize(root.Size());
  view->SetRelations(engine::ui::kRelateSize);
  const engine::Vec2 size = root.Size();
  AddImage(*view, "bg", "UI_LoadingBack", {0.0f, 0.0f}, size)->SetRelations(engine::ui::kRelateSize);

  auto logo = std::make_unique<engine::ui::UiComponent>();
  logo->SetName("logo");
  logo->SetSize({900.0f, 600.0f});
  // Centres the 900 by 600 group: a root of 1920 by 1080 puts it at (510, 240). The centre
  // relation set next is for later changes of the root's size.
  logo->SetPosition({(size.x - 900.0f) * 0.5f, (size.y - 600.0f) * 0.5f});
  logo->SetRelations(engine::ui::kRelateCenter);
  AddImage(*logo, "rays", "UI_Rays", {150.0f, -150.0f}, {600.0f, 600.0f})->SetAlpha(0.8f);
  auto bubbles = std::make_unique<engine::ui::UiComponent>();
  bubbles->SetName("bubbles");
  bubbles->SetSize({900.0f, 600.0f});
  // The three bubbles are 160 wide and start 180 apart, which leaves gaps of 20 and centres the
  // row on x = 450, the middle of the group.
  AddImage(*bubbles, "bubble1", "ColorBubble_Red", {190.0f, 260.0f}, {160.0f, 160.0f});
  AddImage(*bubbles, "bubble2", "ColorBubble_Yellow", {370.0f, 220.0f}, {160.0f, 160.0f});
  AddImage(*bubbles, "bubble3", "ColorBubble_Blue", {550.0f, 260.0f}, {160.0f, 160.0f});
  // The parent takes ownership of the group; LoadingImage is a plain pointer into the view and is
  // valid only while the view exists.
  LoadingImage = logo->AddChild(std::move(bubbles));
  const engine::Color outline = {0.106f, 0.247f, 0.604f, 1.0f};
  AddText(*logo, "txt_name", "Popvale", {0.0f, 20.0f}, {900.0f, 200.0f}, {150.0f, engine::Color::White(), outline, 8.0f});
  AddText(*logo, "txt_loading", "Loading...", {0.0f, 470.0f}, {900.0f, 80.0f},
          {52.0f, engine::Color::White(), outline, 4.0f});
  // Only the logo group is listed, so the backdrop stays visible behind the terms popup.
  HideGameObjects = {view->AddChild(std::move(logo))};
  view_ = root.AddView(std::move(view));
}

void LoadingScreen::OnDestroy() {
  // Covers a screen destroyed before BuildView ran, and a repeated call.
  if (!view_) return;
  GetEngine().GetUi().RemoveView(view_);
  view_ = nullptr;
  // These point into the view just removed, so they are cleared along with it.
  LoadingImage = nullptr;
  HideGameObjects.clear();
}

}  // namespace Popvale
