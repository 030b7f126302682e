#pragma once
// The desktop game loop: one engine frame per displayed frame, with the real time each frame took.
//
// Every frame: all pending SDL events go to the engine's input (see EventTranslator), then Engine::Step runs
// with the seconds since the previous frame began; its drawing step clears the window to the background colour,
// and the frame is presented once Step returns. With vsync, presenting paces the loop; without it the loop
// sleeps out the rest of the engine's TargetFrameRate period. While the window is minimised or hidden no frames
// run: the loop sleeps until an event arrives, and the time spent away is not handed to the game as one long
// frame.
//
// The loop ends on a quit request (window closed, Esc) or after maxFrames frames, and leaves the engine's draw
// hook empty.

#include "platform/core/color.h"

namespace engine {
class Engine;
}

namespace engine::sdl {

class Window;

// The calm dark blue behind everything the game draws.
inline constexpr Color kBackgroundColor = {0.07f, 0.11f, 0.22f, 1.0f};

struct FrameLoopOptions {
  // Stop after this many frames; 0 runs until the player quits.
  int maxFrames = 0;
};

// Returns the number of frames that ran.
long long RunFrameLoop(Engine& engine, Window& window, const FrameLoopOptions& options);

}  // namespace engine::sdl
