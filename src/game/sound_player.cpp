/*
 * Keeps one process-wide record of requested clip names and one device callback in a
 * function-local static, created on first use; a played clip is recorded before the device is
 * called.
 */
#include "game/sound_player.h"

#include <algorithm>

namespace Popvale {

namespace {

struct SoundPlayerState {
  std::vector<std::string> requested;
  SoundPlayer::Device device;
};

SoundPlayerState& State() {
  static SoundPlayerState state;
  return state;
}

}  // namespace

void SoundPlayer::PlaySoundFx(std::string_view name) {
  SoundPlayerState& state = State();
  // At 10000 names the oldest 5000 go in one erase, so this call and the next 4999 append without
  // erasing.
  if (state.requested.size() >= kMaxRecordedClips) {
    state.requested.erase(state.requested.begin(), state.requested.begin() + kMaxRecordedClips / 2);
  }
  state.requested.emplace_back(name);
  if (state.device) state.device(name);
}

SoundPlayer::Device SoundPlayer::SetDevice(Device device) {
  Device previous = std::move(State().device);
  State().device = std::move(device);
  return previous;
}

const std::vector<std::string>& SoundPlayer::RequestedClips() { return State().requested; }

int SoundPlayer::CountOf(std::string_view name) {
  const std::vector<std::string>& requested = State().requested;
  return int(std::count(requested.begin(), requested.end(), name));
}

void SoundPlayer::ClearRequestedClips() { State().requested.clear(); }

}  // namespace Popvale
