/*
 * Opens, stacks and closes popups and windows through lists of references that can go dead at any
 * time, so most paths drop dead entries or test a reference before using it. A toolkit popup is
 * opened in two halves around the creation of its component, while a template popup waits a frame
 * in a routine first. The targeted close calls take the entry off its list before the rest of the
 * work, so a nested close of the same object finds nothing to do.
 */
#include "progression/popups/popup_manager.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/routine/routine.h"
#include "platform/routine/routine_handle.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/ui_packages.h"
#include "progression/data_manager.h"
#include "progression/language_table.h"
#include "progression/popups/interface_language.h"
#include "progression/popups/popup_backdrop.h"
#include "progression/popups/popup_ports.h"

namespace Popvale {

// --- lifecycle ---------------------------------------------------------------------------------------------------

void PopupManager::Awake() {
  MonoSingle<PopupManager>::Awake();
  // The callback captures this component, so the id is kept for OnDestroy to unregister it.
  sceneLoadedId_ = GetEngine().Scenes().AddSceneLoaded([this](const engine::Scene&) { OnSceneLoad(); });
  // The backdrop every toolkit popup sits on: a modal sheet, tinted opaque white until its fade.
  RegisterTemplate(kBackdropTemplate, [](engine::World& world) {
    engine::GameObject* object = world.CreateTemplate("BGBlur");
    object->AddComponent<PopupBackdrop>();
    return object;
  });
  Refresh();
}

void PopupManager::OnDestroy() {
  GetEngine().Scenes().RemoveSceneLoaded(sceneLoadedId_);
  sceneLoadedId_ = 0;
}

// --- toolkit popups ----------------------------------------------------------------------------------------------

engine::GameObject* PopupManager::BeginFPopup() {
  // First half of OpenFPopup, run before the popup component exists; AdoptFPopup is the second
  // half.
  SetCanShoot(false);
  engine::GameObject* backdrop = MakeBackdrop();
  AddCommonPackage();
  return backdrop;
}

engine::GameObject* PopupManager::MakeBackdrop() {
  engine::GameObject* original = Template(kBackdropTemplate);
  // Without a template the popup opens with no sheet; RemovePanel later accepts the empty
  // reference.
  if (!original) return nullptr;
  engine::World& world = GetGameObject()->GetWorld();
  engine::GameObject* backdrop = world.Instantiate(*original, Canvas());
  CurrentPanels.emplace_back(backdrop);
  if (auto* sheet = backdrop->GetComponent<PopupBackdrop>()) {
    sheet->SetTint(engine::Color::White());
    GetEngine().Tweens().To(
        engine::Ref<engine::Object>(sheet), [sheet] { return sheet->Tint(); },
        [sheet](engine::Color color) { sheet->SetTint(color); }, engine::Color(1.0f, 1.0f, 1.0f, kBackdropAlpha),
        kBackdropFadeSeconds);
  }
  return backdrop;
}

// Runs before the onOpened callback, which therefore sees a popup that is already on the stack and
// knows its screen and backdrop.
void PopupManager::AdoptFPopup(FPopup& popup, engine::GameObject* backdrop) {
  popup.ParentScreen = FindScreen();
  popup.backdrop_ = backdrop;
  CurrentFPopups.emplace_back(&popup);
}

bool PopupManager::IsOpen(const FPopup* popup) const {
  // The null test matters because a dead entry also yields null from Get() and would otherwise
  // match a null popup.
  return popup && std::any_of(CurrentFPopups.begin(), CurrentFPopups.end(),
                              [popup](const engine::Ref<FPopup>& each) { return each.Get() == popup; });
}

void PopupManager::CloseFPopup(FPopup* popup) {
  Prune();
  const auto found = std::find_if(CurrentFPopups.begin(), CurrentFPopups.end(),
                                  [popup](const engine::Ref<FPopup>& each) { return each.Get() == popup; });
  if (!popup || found == CurrentFPopups.end()) return;
  // Off the stack before TearDown, so a second close of this popup from inside it returns early.
  // With A and B open, closing A leaves B on the stack and shooting stays held; closing B then
  // empties it and gives the flag back.
  CurrentFPopups.erase(found);
  popup->closed_ = true;
  popup->TearDown();
  RemovePanel(popup->backdrop_);
  popup->backdrop_.Reset();
  GetGameObject()->GetWorld().Destroy(popup);
  if (CurrentFPopups.empty()) SetCanShoot(true);
}

void PopupManager::CloseFPopup() {
  Prune();
  if (CurrentFPopups.empty()) return;
  CurrentFPopups.back()->Close();
}

void PopupManager::CloseAllFPopup() {
  Prune();
  while (!CurrentFPopups.empty()) {
    FPopup* newest = CurrentFPopups.back().Get();
    // Close may already have taken the popup off the stack. The CloseFPopup call that follows
    // compares the pointer with the stack before using it, so it then does nothing. A popup opened
    // during a Close is caught by the next pass.
    newest->Close();
    // A Close override that forgot the base still leaves the stack.
    CloseFPopup(newest);
    Prune();
  }
  // Covers a stack that was empty from the start or emptied by Prune, where no CloseFPopup call
  // restored the flag.
  SetCanShoot(true);
}

// The argument must not be an element of CurrentPanels itself, since erasing shifts the elements
// it would refer to; callers pass the popup's own reference. Dead entries are swept out in the
// same pass.
void PopupManager::RemovePanel(const engine::Ref<engine::GameObject>& panel) {
  std::erase_if(CurrentPanels, [&panel](const engine::Ref<engine::GameObject>& each) {
    return each == panel || !each.Alive();
  });
  if (engine::GameObject* object = panel.Get()) object->GetWorld().Destroy(object);
}

// Covers toolkit popups and windows only; dead template popups are dropped in ClosePopup and dead
// panels in RemovePanel.
void PopupManager::Prune() {
  std::erase_if(CurrentFPopups, [](const engine::Ref<FPopup>& each) { return !each.Alive(); });
  std::erase_if(CurrentFWindows, [](const engine::Ref<FWindow>& each) { return !each.Alive(); });
}

// --- windows -----------------------------------------------------------------------------------------------------

void PopupManager::CloseFWindows(FWindow* window) {
  const auto found = std::find_if(CurrentFWindows.begin(), CurrentFWindows.end(),
                                  [window](const engine::Ref<FWindow>& each) { return each.Get() == window; });
  if (!window || found == CurrentFWindows.end()) return;
  // Close removes the view at once, so the Dispose in the window's OnDestroy finds none left.
  CurrentFWindows.erase(found);
  window->Close();
  GetGameObject()->GetWorld().Destroy(window);
}

// --- template popups ---------------------------------------------------------------------------------------------

void PopupManager::RegisterTemplate(const std::string& name, TemplateBuilder builder) {
  builders_[name] = std::move(builder);
  // Forgetting the cached object makes the next request use the new builder; copies already made
  // are unaffected.
  templates_.erase(name);
}

engine::GameObject* PopupManager::Template(const std::string& name) {
  // A cached template that has died counts as missing and is built again. A failed build leaves
  // the entry empty, so the next request tries, and logs, once more.
  if (engine::GameObject* made = templates_[name].Get()) return made;
  const auto builder = builders_.find(name);
  engine::GameObject* made = builder != builders_.end() && builder->second
                                 ? builder->second(GetGameObject()->GetWorld())
                                 : nullptr;
  if (!made) {
    engine::Log::Error("popup: no template \"" + name + "\"");
    return nullptr;
  }
  templates_[name] = made;
  return made;
}

struct TemplatePopupLoad {
  // The template is ready one frame after the request, as an asynchronous load would be.
  static engine::Routine Run(PopupManager* manager, std::string popupName,
                             std::function<Popup*(engine::GameObject&)> take) {
    // The name and the callback are by-value parameters, so the coroutine keeps its own copies
    // across the wait; references would outlive the caller's arguments.
    co_await engine::NextFrame{};
    manager->FinishTemplatePopup(popupName, take);
  }
};

void PopupManager::OpenTemplatePopup(const std::string& popupName, std::function<Popup*(engine::GameObject&)> take) {
  StartRoutine(TemplatePopupLoad::Run(this, popupName, std::move(take)));
}

void PopupManager::FinishTemplatePopup(const std::string& popupName,
                                       const std::function<Popup*(engine::GameObject&)>& take) {
  engine::GameObject* original = Template(popupName);
  // Stops before the report and the panel, so a missing template leaves nothing behind and its
  // callback never runs.
  if (!original) return;
  if (sensers) sensers->OnWindowShow(popupName, "Resources/Popup/" + popupName);
  engine::World& world = GetGameObject()->GetWorld();
  // Looked up after the wait, so a scene loaded in that frame supplies its own canvas.
  engine::Transform* canvas = Canvas();

  engine::GameObject* panel = world.CreateObject(kTemplatePanelName, canvas);
  auto* sheet = panel->AddComponent<PopupBackdrop>();
  // The component's defaults are modal and white; both setters take effect whether or not the
  // sheet exists yet.
  sheet->SetModal(false);
  sheet->SetTint(engine::Color::Black().WithAlpha(0.0f));
  CurrentPanels.emplace_back(panel);
  GetEngine().Tweens().To(
      engine::Ref<engine::Object>(sheet), [sheet] { return sheet->Tint().a; },
      [sheet](float alpha) { sheet->SetTint(sheet->Tint().WithAlpha(alpha)); }, kPanelAlpha, kPanelFadeSeconds);

  engine::GameObject* object = world.Instantiate(*original, canvas);
  Popup* popup = object->GetComponent<Popup>();
  if (popup) {
    popup->ParentScreen = FindScreen();
    // ClosePopup(popup) finds the panel to fade through this link alone.
    popup->panel_ = panel;
  }
  CurrentPopups.emplace_back(object);
  // Runs last, so a callback that closes the popup at once finds it on the stack with its panel
  // linked.
  take(*object);
}

void PopupManager::ClosePopup(Popup* popup) {
  if (!popup) return;
  engine::GameObject* object = popup->GetGameObject();
  const auto found = std::find_if(CurrentPopups.begin(), CurrentPopups.end(),
                                  [object](const engine::Ref<engine::GameObject>& each) { return each == object; });
  if (found == CurrentPopups.end()) return;
  CurrentPopups.erase(found);
  // The pointer is saved and the list entry erased before the reset, because both steps read
  // panel_. From here the panel is on no list, and the end of its fade destroys it.
  engine::GameObject* panel = popup->panel_.Get();
  std::erase_if(CurrentPanels, [&popup](const engine::Ref<engine::GameObject>& each) { return each == popup->panel_; });
  popup->panel_.Reset();
  auto* sheet = panel ? panel->GetComponent<PopupBackdrop>() : nullptr;
  if (!sheet) return;
  GetEngine()
      .Tweens()
      .To(
          engine::Ref<engine::Object>(sheet), [sheet] { return sheet->Tint().a; },
          [sheet](float alpha) { sheet->SetTint(sheet->Tint().WithAlpha(alpha)); }, 0.0f, kPanelFadeSeconds)
      .OnComplete([ref = engine::Ref<engine::GameObject>(panel)] {
        // The panel can go with its scene before the 0.2 seconds are over, hence the check through
        // a reference.
        if (engine::GameObject* alive = ref.Get()) alive->GetWorld().Destroy(alive);
      });
}

void PopupManager::ClosePopup() {
  while (!CurrentPopups.empty() && !CurrentPopups.back().Alive()) CurrentPopups.pop_back();
  if (CurrentPopups.empty()) return;
  // A popup component closes itself through its own Close; an object without one is taken off the
  // stack and destroyed here.
  if (Popup* popup = CurrentPopups.back()->GetComponent<Popup>()) {
    popup->Close();
    return;
  }
  engine::GameObject* object = CurrentPopups.back().Get();
  CurrentPopups.pop_back();
  object->GetWorld().Destroy(object);
}

// --- language, events, canvas, scene loads ---------------------------------------------------------------------

void PopupManager::ChangeLanguage(int language) {
  if (!FindLanguage(language)) {
    InstallLanguage(GetEngine(), language);  // says why nothing changes
    return;
  }
  CloseAllFPopup();
  Prune();
  // Only the views go: the windows stay in the list so that the last loop can open them again.
  // Close and Open must not add or remove windows, as that would invalidate the iteration.
  for (const engine::Ref<FWindow>& window : CurrentFWindows) window->Close();
  // The progress store keeps the current language when the game has one; a bare popup manager stores it itself.
  if (DataManager* data = DataManager::Instance()) {
    data->SetLanguage(language, false);
  } else {
    InstallLanguage(GetEngine(), language);
  }
  // Strings are attached when a package is added, so packages loaded under the old language have
  // to go after the new table is installed. Each window adds its own package again in Open, which
  // leaves only the common one to restore here.
  GetEngine().GetUiPackages().RemoveAllPackages();
  AddCommonPackage();
  // The component and its fields survive, but the onOpened callback from OpenFWindow is not run
  // again, so what it did to the old view is not repeated.
  for (const engine::Ref<FWindow>& window : CurrentFWindows) window->Open();
}

void PopupManager::ExecuteEvent() const {
  if (!UiUpdateEvent.Empty()) UiUpdateEvent.Invoke();
}

engine::Transform* PopupManager::Canvas() {
  // A canvas waiting to be destroyed counts as gone, so nothing new is put under it during a scene
  // change.
  if (engine::GameObject* canvas = m_Canvas.Get(); canvas && !canvas->IsPendingDestroy()) {
    return &canvas->GetTransform();
  }
  engine::GameObject* found = GetGameObject()->GetWorld().FindWithTag(kCanvasTag);
  m_Canvas = found;
  // A missing canvas is searched for again on each call, but the warning appears once until
  // Refresh resets the flag.
  if (!found && !canvasWarned_) {
    engine::Log::Warning("popup: no object tagged \"Canvas\" in the scene; backdrops go at the scene's root");
    canvasWarned_ = true;
  }
  return found ? &found->GetTransform() : nullptr;
}

void PopupManager::Refresh() {
  engine::World& world = GetGameObject()->GetWorld();
  for (const engine::Ref<engine::GameObject>& popup : CurrentPopups) {
    if (engine::GameObject* object = popup.Get()) world.Destroy(object);
  }
  CurrentPopups.clear();
  for (const engine::Ref<engine::GameObject>& panel : CurrentPanels) {
    if (engine::GameObject* object = panel.Get()) world.Destroy(object);
  }
  // Backdrops of toolkit popups go too, while CurrentFPopups is left alone; a popup that stays
  // open then holds a dead backdrop reference, which RemovePanel tolerates.
  CurrentPanels.clear();
  m_Canvas.Reset();
  canvasWarned_ = false;
}

void PopupManager::OnSceneLoad() {
  Refresh();
  Prune();
  // Newest first, as the player would close them; the spanning ones stay where they are in the stack.
  const std::vector<engine::Ref<FPopup>> open = CurrentFPopups;
  // Walks a copy because closing erases from CurrentFPopups. With A, B and C on the stack and only
  // B spanning loads, C closes, then A, and B remains.
  for (auto each = open.rbegin(); each != open.rend(); ++each) {
    FPopup* popup = each->Get();
    // An entry can be null here when closing a newer popup also destroyed this one.
    if (!popup || popup->SpansSceneLoad()) continue;
    popup->Close();
    CloseFPopup(popup);
  }
}

void PopupManager::AddCommonPackage() { GetEngine().GetUiPackages().AddPackage(kCommonPackage); }

void PopupManager::SetCanShoot(bool value) {
  PlayManager* playManager = PlayManager::Instance();
  if (!playManager) return;
  // The two are kept opposite: holding shots passes false and sets HeldByPopups to true. Without a
  // PlayManager the request is dropped, not remembered for later.
  playManager->HeldByPopups = !value;
  playManager->SetIsCanShoot(value);
}

engine::Ref<engine::GameObject> PopupManager::FindScreen() const {
  return GetGameObject()->GetWorld().FindWithTag(kScreenTag);
}

}  // namespace Popvale
