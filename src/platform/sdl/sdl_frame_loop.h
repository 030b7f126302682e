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
// Before each frame the engine's UI root is given the window's size when it changed (and once for every new
// engine), so the UI's layout follows the window's shape.
//
// The game may draw over the cleared window in the same step (FrameLoopOptions::draw) and may hand the loop a
// different engine between two frames (FrameLoopOptions::afterFrame), as when a level is restarted on a fresh
// engine: from the next frame on, events go to the new engine's input and its drawing step draws.
//
// Drawing only what changed (FrameLoopOptions::describe): in the drawing step the game describes what it would
// draw (render/frame_diff.h) and a RedrawPlanner picks the region to draw; when it is empty (nothing differs from
// the frames last drawn) nothing is drawn or presented, and when the window keeps its picture
// (Window::KeepsPicture) only that region is drawn again (RedrawRegion) and presented (Window::PresentRegion),
// else the whole frame. Every frame still steps the engine.
// A frame after which nothing was presented and the engine has nothing due within a frame period
// (Engine::SecondsUntilDue) waits for the next event, the engine's due time or idleWakeSeconds, whichever comes
// first; the next frame then gets the real time that passed (idleWakeSeconds stays below the engine's
// maximumDeltaTime, so the game is handed every second of it, as a long frame today). Anything else keeps the
// usual pacing. The first frame, a new engine, a new window size and a window uncovered or shown again are drawn
// whole.
//
// The loop ends on a quit request (window closed, Esc unless escapeQuits says otherwise) or after maxFrames
// frames, and leaves the draw hook of the engine it ended with empty.

#include <functional>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/color.h"
#include "platform/render/frame_diff.h"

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
  // Fills the signature of what `draw` will draw this frame; called in the drawing step, before draw. Empty:
  // every frame is drawn whole and presented.
  std::function<void(FrameSignature&)> describe;
  // The longest a frame that changed nothing waits for an event before the next frame runs.
  double idleWakeSeconds = 0.25;
  // Told the region (renderer pixels) of every present: the whole target unless only a part was drawn.
  std::function<void(const PixelBox&)> presented;
  // Runs after every frame. Returning an engine makes it the one the loop steps from the next frame on
  // (the old one gets no more frames and may already be destroyed); nullptr keeps the current one. Return an
  // engine only when it changed: the loop binds it anew (draw hook, input), which forgets the fingers down.
  std::function<Engine*()> afterFrame;
  // Asked before each frame's events: whether Esc ends the loop (empty: always). When it says no, Esc reaches
  // the game as Key::Escape.
  std::function<bool()> escapeQuits;
};

// Returns the number of frames that ran.
long long RunFrameLoop(Engine& engine, Window& window, const FrameLoopOptions& options);

}  // namespace engine::sdl

namespace engine::sdl {

// The speed of a watched game, a power of two from 1/4x to 64x (1x at first). At 1x and above, Speed() game
// frames run per presented frame; below it one game frame runs per 1/Speed() presented frames. The game frame
// itself keeps its fixed length whatever the speed.
class WatchSpeed {
 public:
  static constexpr int kSlowestShift = -2;  // 1/4x
  static constexpr int kFastestShift = 6;   // 64x

  void Faster() { shift_ = shift_ < kFastestShift ? shift_ + 1 : shift_; }
  void Slower() { shift_ = shift_ > kSlowestShift ? shift_ - 1 : shift_; }
  double Speed() const { return shift_ >= 0 ? double(1 << shift_) : 1.0 / double(1 << -shift_); }
  int GameFramesPerPresent() const { return shift_ >= 0 ? 1 << shift_ : 1; }
  int PresentsPerGameFrame() const { return shift_ >= 0 ? 1 : 1 << -shift_; }
  // "1/4x", "1/2x", "1x", "2x" ... "64x".
  std::string Label() const;

 private:
  int shift_ = 0;
};

struct WatchLoopOptions {
  // Stop after this many presented frames; 0 runs until the viewer quits.
  int maxFrames = 0;
  // Draws the picture of a presented frame, after the window was cleared to the background.
  std::function<void()> draw;
};

// A window that watches a game someone else steps: call AfterGameFrame() after every fixed game frame. Once
// WatchSpeed's share of game frames has run it presents (pending events read, the window cleared, drawn and
// presented, paced to the 60 frames a second of normal speed); below 1x it presents the same frame several
// times. Events: `+` / `=` / keypad plus go faster, `-` / keypad minus slower, F11 switches fullscreen, and Esc,
// closing the window or the frame limit stop it. No event reaches the game's input.
class WatchLoop {
 public:
  WatchLoop(Window& window, WatchLoopOptions options);

  // False once the watch has stopped (and from then on).
  bool AfterGameFrame();
  bool Stopped() const { return stopped_; }
  const WatchSpeed& Speed() const { return speed_; }
  long long PresentedFrames() const { return presented_; }
  long long GameFrames() const { return gameFrames_; }

 private:
  void PresentOne();

  Window& window_;
  WatchLoopOptions options_;
  WatchSpeed speed_;
  bool stopped_ = false;
  long long presented_ = 0;
  long long gameFrames_ = 0;
  int sincePresent_ = 0;
  double lastPresent_ = -1.0;
  SteadyClock clock_;
};

}  // namespace engine::sdl
