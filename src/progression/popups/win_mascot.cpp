/*
 * Builds the animated mascot object and hands it to a UI graph for display. The graph receives it
 * only after the skeleton has loaded and its loop has started; otherwise the object is destroyed
 * and the caller gets nullptr.
 */
#include "progression/popups/win_mascot.h"

#include "platform/anim/skeleton_animation.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_graph.h"

namespace Popvale {

engine::GameObject* HostWinMascot(engine::World& world, engine::ui::UiGraph& graph, engine::Vec3 scale) {
  engine::GameObject* mascot = world.CreateObject("WinMascot");
  mascot->SetLayer(WinMascot::kLayer);  // before the skeleton: its slot objects take the owner's layer
  mascot->GetTransform().SetLocalPosition(WinMascot::kPosition);
  mascot->GetTransform().SetLocalScale(scale);
  auto* skeleton = mascot->AddComponent<engine::SkeletonAnimation>();
  // The loop is tried only if the skeleton initialized; either failure takes the same cleanup
  // path, so no half-built mascot stays in the world.
  if (!skeleton->Initialize(WinMascot::kSkeleton) || !skeleton->PlayLoop(WinMascot::kAnimation)) {
    engine::Log::Error(std::string("win popup: the mascot ") + WinMascot::kSkeleton + " cannot be shown");
    world.Destroy(mascot);
    return nullptr;
  }
  skeleton->Refresh();
  graph.SetHostedObject(mascot);
  return mascot;
}

}  // namespace Popvale
