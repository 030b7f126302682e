/*
 * Sets up the managers and the stored sound switches when a screen starts. Managers::Init comes
 * first because ApplySoundSettings needs the DataManager instance and does nothing without one.
 */
#include "progression/base_screen.h"

#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "progression/data_manager.h"
#include "progression/managers.h"

namespace Popvale {

void ApplySoundSettings() {
  DataManager* data = DataManager::Instance();
  if (!data) return;
  // As each scene's sound system does when it is made: both switches start on.
  engine::PrefsStore& prefs = data->Prefs();
  // Only absent keys are set, so a switch stored as off stays off.
  for (const char* key : {"sound_enabled", "music_enabled"}) {
    if (!prefs.HasKey(key)) prefs.SetInt(key, 1);
  }
  data->SetMusicEnabled(data->MusicEnabled());
  data->SetSoundEnable(data->SoundEnable());
}

void BaseScreen::Start() {
  Managers::Init(GetGameObject()->GetWorld());
  ApplySoundSettings();
}

engine::Engine& BaseScreen::GetEngine() const { return GetGameObject()->GetWorld().GetEngine(); }

}  // namespace Popvale
