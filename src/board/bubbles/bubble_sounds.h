#pragma once
// Where bubbles send their sound effects. The bubbles only name a clip ("Bomb", "BombHorizontal", ...); the game's
// sound player connects itself as the sink and decides whether and how the clip plays (it honours the sound
// setting). With no sink connected a clip is dropped silently; this facade plays and records nothing itself.
// Main thread only, like every caller.

#include <functional>
#include <string_view>

namespace Popvale {

class BubbleSounds {
 public:
  using Sink = std::function<void(std::string_view clip)>;

  static void Play(std::string_view clip);
  // Connects a sink (an empty one disconnects) and returns the previous one.
  static Sink SetSink(Sink sink);
};

}  // namespace Popvale
