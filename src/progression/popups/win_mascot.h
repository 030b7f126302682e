#pragma once
// The win popup's mascot: an engine object hosted by the graph "n77" of the popup's "n4", a skeletal animation of
// kSkeleton looping kAnimation, at kPosition on kLayer (the UI's display layer, so only the UI draws it). The popup
// grows its scale to kScale once it is hosted; its y axis points up, one object unit to a design pixel of the
// graph, its origin at the graph's centre.

#include "platform/core/math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace engine::ui {
class UiGraph;
}

namespace Popvale {

struct WinMascot {
  static constexpr const char* kSkeleton = "UI/SmallHorse/xmhs_SkeletonData";
  static constexpr const char* kAnimation = "animation";
  static constexpr const char* kGraphPath = "n4.n77";
  static constexpr engine::Vec3 kPosition = {242.0f, -363.0f, 1000.0f};
  static constexpr int kLayer = 11;
  static constexpr engine::Vec3 kScale = {80.0f, 80.0f, 0.0f};
};

// Creates the mascot in `world` at `scale`, playing its animation, and hosts it in `graph`; the object, or
// nullptr (logged) when its skeleton cannot be shown.
engine::GameObject* HostWinMascot(engine::World& world, engine::ui::UiGraph& graph, engine::Vec3 scale);

}  // namespace Popvale
