#pragma once
// The base of the screens' controllers (tagged "Screen" on their scene object). Start makes the managers
// (Managers::Init) and applies the stored music and sound settings; a derived Start calls it first.

#include <memory>

#include "platform/scene/component.h"

namespace engine {
class Engine;
}

namespace Popvale {

struct GameScenesOptions;

inline constexpr const char* kScreenTag = "Screen";

// The stored music and sound switches (each stored as 1 first when absent, as a scene's sound system does) applied
// through the progress store: DataManager::MusicEnabled, then SoundEnable, written back as 1 or 0. Needs the
// managers.
void ApplySoundSettings();

class BaseScreen : public engine::Component {
 public:
  std::shared_ptr<const GameScenesOptions> options;

  void Start() override;

 protected:
  engine::Engine& GetEngine() const;
};

}  // namespace Popvale
