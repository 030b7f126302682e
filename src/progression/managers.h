#pragma once
// The process-wide managers. Managers::Init(world), called first in the start of every screen, makes them once:
//   1. an object tagged "Managers" exists: nothing more;
//   2. otherwise an object "Managers", tagged "Managers", carrying this component (GlobalInstance) and kept
//      across scene loads;
//   3. its children, in this order, each named after and holding one manager: "DataManager", "ScenesManager",
//      "PopupManager", "PlayManager". The order matters because a component's creation hook runs inside
//      AddComponent: the progress store is read before anything asks it, and the scene loader exists before the
//      popup manager subscribes to scene loads through it;
//   4. a fifth child, "AnalyticsConnection", connecting the managers' analytics seams to the analytics services;
//   5. a sixth, "AdvertsConnection", connecting the progress store to the advertising manager;
//   6. a seventh, "HostReceiverObject", the host's answer receiver, whose launch-time marks go to the fifth.
// The host bridge's start steps (run when the receiver starts the bridge) are the analytics initialisation and the
// advertising manager's first requests, each in the world of these managers.

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace Popvale {

class Managers : public engine::SceneComponentOf<Managers> {
 public:
  static constexpr const char* kComponentName = "Managers";
  static constexpr const char* kTag = "Managers";

  // The component on the persistent manager object, or nullptr before Init (or once it is gone).
  static Managers* GlobalInstance();

  static void Init(engine::World& world);

  // A child of the manager object named `name`, carrying a new T.
  template <class T>
  static T* AddManager(const std::string& name) {
    Managers* managers = GlobalInstance();
    if (!managers) return nullptr;
    engine::GameObject* parent = managers->GetGameObject();
    engine::GameObject* child = parent->GetWorld().CreateObject(name, &parent->GetTransform());
    return child->AddComponent<T>();
  }
};

}  // namespace Popvale
