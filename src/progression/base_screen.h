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

// The stored "music_enabled" and "sound_enabled" (1 when absent) written back as 1 or 0, as the sound facade's
// setters store them.
void ApplySoundSettings(engine::Engine& engine);

class BaseScreen : public engine::Component {
 public:
  std::shared_ptr<const GameScenesOptions> options;

  void Start() override;

 protected:
  engine::Engine& GetEngine() const;
};

}  // namespace Popvale
