#pragma once
// The one sound-effect facade of the game: the rules, the launcher and the bubbles themselves name a clip
// ("Bubble", "Explode", "Switch", "Bomb", ...) and call PlaySoundFx.
//
// PlaySoundFx records the name it was asked for (tests and tools read the record) and hands it to the connected
// sound device, if any; the desktop backend connects one that plays the clip when sound is enabled. Without a
// device nothing is heard. Main thread only, like every caller.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Popvale {

class SoundPlayer {
 public:
  using Device = std::function<void(std::string_view clip)>;

  // The record keeps at most this many names; older ones are dropped first.
  static constexpr size_t kMaxRecordedClips = 10000;

  static void PlaySoundFx(std::string_view name);
  // Connects a device (an empty one disconnects) and returns the previous one.
  static Device SetDevice(Device device);

  // Every name asked for since the last clear, oldest first.
  static const std::vector<std::string>& RequestedClips();
  static int CountOf(std::string_view name);
  static void ClearRequestedClips();
};

}  // namespace Popvale
