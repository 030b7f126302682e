/*
 * Runs a popup's open and close actions and removes its object, with or without a closing
 * animation. Awake prepares the closing clip that Close later triggers, and closed_ keeps a second
 * Close from repeating any of it.
 */
#include "progression/popups/template_popup.h"

#include "platform/anim/animator.h"
#include "platform/routine/routine.h"
#include "platform/routine/routine_handle.h"
#include "platform/scene/world.h"
#include "progression/popups/popup_manager.h"

namespace Popvale {

namespace {

engine::Routine DestroyAfter(engine::GameObject* object, float seconds) {
  co_await engine::WaitForSeconds{seconds};
  object->GetWorld().Destroy(object);
}

void RunAll(const std::vector<std::function<void()>>& actions) {
  // The copy lets an action add to or clear the very list being run without upsetting the loop.
  const std::vector<std::function<void()>> snapshot = actions;
  for (const auto& action : snapshot) {
    if (action) action();
  }
}

}  // namespace

engine::AnimatorClip Popup::CloseClip() {
  engine::AnimatorClip clip;
  clip.duration = kCloseSeconds;
  clip.ease = engine::Ease::InQuad;
  clip.scale = kCloseScale;
  clip.alpha = 0.0f;
  clip.fromRest = false;  // from wherever an opening clip left it
  return clip;
}

void Popup::Awake() {
  animator = GetGameObject()->GetComponent<engine::Animator>();
  if (animator && !animator->HasClip(kCloseState)) animator->SetClip(kCloseState, CloseClip());
}

void Popup::Start() { RunAll(OnOpen); }

void Popup::Close() {
  if (closed_) return;
  // Set before the OnClose actions run, so an action that calls Close again returns at once
  // instead of recursing.
  closed_ = true;
  RunAll(OnClose);
  if (PopupManager* manager = PopupManager::Instance()) manager->ClosePopup(this);
  engine::GameObject* object = GetGameObject();
  if (!animator) {
    object->GetWorld().Destroy(object);
    return;
  }
  animator->SetTrigger(kCloseState);
  StartRoutine(DestroyAfter(object, kCloseSeconds));
}

}  // namespace Popvale
