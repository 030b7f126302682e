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
// The game may draw over the cleared window in the same step (FrameLoopOptions::draw) and may hand the loop a
// different engine between two frames (FrameLoopOptions::afterFrame), as when a level is restarted on a fresh
// engine: from the next frame on, events go to the new engine's input and its drawing step draws.
//
// The loop ends on a quit request (window closed, Esc) or after maxFrames frames, and leaves the draw hook of
// the engine it ended with empty.

#include <functional>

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
  // Runs in the drawing step of every frame, after the window was cleared and before it is presented.
  std::function<void()> draw;
  // Runs after every presented frame. Returning an engine makes it the one the loop steps from the next frame on
  // (the old one gets no more frames and may already be destroyed); nullptr keeps the current one. Return an
  // engine only when it changed: the loop binds it anew (draw hook, input), which forgets the fingers down.
  std::function<Engine*()> afterFrame;
};

// Returns the number of frames that ran.
long long RunFrameLoop(Engine& engine, Window& window, const FrameLoopOptions& options);

}  // namespace engine::sdl
