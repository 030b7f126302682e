#pragma once
// The launcher character as the launcher and the game screen see it: it plays a named animation ("idle",
// "happly", "win", "lose") on a track, once or looping. The level scene connects one when it has a character;
// with none connected, asking for an animation does nothing.

#include <functional>
#include <string_view>

namespace Popvale {

class LauncherCharacter {
 public:
  // Plays `animation` on `track`; a non-looping one calls onComplete when it has played once.
  virtual void Play(int track, std::string_view animation, bool loop, std::function<void()> onComplete = {}) = 0;

 protected:
  ~LauncherCharacter() = default;
};

}  // namespace Popvale
