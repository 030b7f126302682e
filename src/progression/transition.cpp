/*
 * Fades the screen to a colour, loads a level while it is covered, and fades back in. LoadLevel
 * creates an object that outlives the scene change and starts Fade on it; Awake supplies the
 * canvas that marks the transition as running. Meanwhile LateUpdate keeps the overlay on top of
 * other views, and OnDestroy takes it away.
 */
#include "progression/transition.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/ui_graph.h"
#include "platform/ui/ui_root.h"
#include "progression/scenes_manager.h"

namespace Popvale {

namespace {

constexpr const char* kCanvasName = "TransitionCanvas";

engine::ui::UiRoot& UiOf(const engine::Component& component) {
  return component.GetGameObject()->GetWorld().GetEngine().GetUi();
}

}  // namespace

Transition* Transition::LoadLevel(engine::World& world, std::string level, float duration, engine::Color fadeColor,
                                  std::function<void()> onEnd) {
  world.GetEngine().Tweens().KillAll();
  engine::GameObject* object = world.CreateObject(kComponentName);
  Transition* transition = object->AddComponent<Transition>();
  // Kept across the load with its canvas, as the canvas's last child.
  world.DontDestroyOnLoad(object);
  // Relies on Awake having run inside AddComponent, since that is where canvas_ is set.
  if (engine::GameObject* canvas = transition->canvas_.Get()) object->GetTransform().SetParent(&canvas->GetTransform());
  transition->level = std::move(level);
  transition->duration = duration;
  transition->fadeColor = fadeColor;
  transition->OnEnd = std::move(onEnd);
  // Started last, because Fade reads the level, duration, colour and OnEnd set above.
  transition->StartRoutine(transition->Fade());
  return transition;
}

bool Transition::IsRunning(const engine::World& world) {
  const engine::GameObject* canvas = canvasObject.Get();
  // A canvas already marked for destruction counts as finished, as does one that belongs to
  // another world.
  return canvas && &canvas->GetWorld() == &world && !canvas->IsPendingDestroy();
}

void Transition::Awake() {
  engine::World& world = GetGameObject()->GetWorld();
  engine::GameObject* canvas = world.CreateObject(kCanvasName);
  world.DontDestroyOnLoad(canvas);
  canvas_ = engine::Ref<engine::GameObject>(canvas);
  canvasObject = canvas_;
}

void Transition::SetAlpha(float alpha) {
  // The last step of a fade usually overshoots: with a half of 0.5 s, a time of 0.52 s would give
  // 1.04.
  alpha_ = std::clamp(alpha, 0.0f, 1.0f);
  if (overlay_) overlay_->SetAlpha(alpha_);
}

engine::Routine Transition::Fade() {
  engine::ui::UiRoot& ui = UiOf(*this);
  auto image = std::make_unique<engine::ui::UiGraph>();
  image->SetName("overlay");
  image->SetColor(fadeColor);
  image->SetSize(ui.Size());
  image->SetRelations(engine::ui::kRelateSize);
  // The UI root owns the overlay from here on; overlay_ only points to it.
  overlay_ = static_cast<engine::ui::UiGraph*>(ui.AddView(std::move(image), /*modal=*/true));
  SetAlpha(0.0f);
  halfDuration = duration * 0.5f;
  time = 0.0f;
  // A reference, so each pass of the loops sees the current frame's deltaTime.
  const engine::Time& clock = GetGameObject()->GetWorld().GetEngine().GetTime();

  while (time < halfDuration) {
    time += clock.deltaTime;
    SetAlpha(halfDuration > 0.0f ? time / halfDuration : 1.0f);
    co_await engine::EndOfFrame{};
  }
  // Full cover is held until a frame has ended before the load is requested, so the old scene is
  // hidden when it goes. With a zero duration the loop above is skipped and this is the whole
  // fade-out.
  SetAlpha(1.0f);
  co_await engine::EndOfFrame{};

  if (ScenesManager* scenes = ScenesManager::Instance()) {
    scenes->LoadScene(level);
  } else {
    GetGameObject()->GetWorld().GetEngine().Scenes().LoadScene(level);
  }
  time = 0.0f;

  while (time < halfDuration) {
    time += clock.deltaTime;
    // Runs the same ratio backwards: 0.25 s into a half of 0.5 s leaves alpha 0.5.
    SetAlpha(1.0f - (halfDuration > 0.0f ? time / halfDuration : 1.0f));
    co_await engine::EndOfFrame{};
  }
  SetAlpha(0.0f);
  co_await engine::EndOfFrame{};

  // Called while the canvas still exists, so IsRunning can still be true inside the callback.
  if (OnEnd) OnEnd();
  // Its own canvas: a transition started meanwhile has a canvas of its own.
  if (engine::GameObject* canvas = canvas_.Get()) GetGameObject()->GetWorld().Destroy(canvas);
}

void Transition::LateUpdate() {
  // Views opened since the last frame go under the fade.
  engine::ui::UiRoot& ui = UiOf(*this);
  if (!overlay_ || ui.ViewCount() == 0 || ui.ViewAt(ui.ViewCount() - 1) == overlay_) return;
  // Removing the overlay hands back its ownership, and adding it again puts the same object on
  // top, so overlay_ stays valid.
  std::unique_ptr<engine::ui::UiObject> view = ui.RemoveView(overlay_);
  if (view) ui.AddView(std::move(view), /*modal=*/true);
}

void Transition::OnDestroy() {
  if (!overlay_) return;
  // The returned owner is dropped at once, which deletes the overlay; the pointer is then cleared
  // so nothing uses it afterwards.
  UiOf(*this).RemoveView(overlay_);
  overlay_ = nullptr;
}

}  // namespace Popvale
