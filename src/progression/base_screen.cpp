#include "progression/base_screen.h"

#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "progression/managers.h"

namespace Popvale {

void ApplySoundSettings(engine::Engine& engine) {
  engine::PrefsStore& prefs = engine.Prefs();
  for (const char* key : {"music_enabled", "sound_enabled"}) prefs.SetInt(key, prefs.GetInt(key, 1) == 1 ? 1 : 0);
}

void BaseScreen::Start() {
  Managers::Init(GetGameObject()->GetWorld());
  ApplySoundSettings(GetEngine());
}

engine::Engine& BaseScreen::GetEngine() const { return GetGameObject()->GetWorld().GetEngine(); }

}  // namespace Popvale
