#pragma once
// Turns SDL's events into the engine's input and into the few requests the frame loop handles itself.
//
//   mouse buttons and motion  -> pointer down / up / move, in design pixels with y up (left, right, middle)
//   finger down / motion / up -> touches, with small finger ids (0 for the first finger down, reused once free)
//   keys                      -> PushKey for every key the engine knows; auto-repeat is dropped
//   typed text                -> PushText
//   window close, quit        -> FrameRequest::Quit
//   Esc                       -> FrameRequest::Quit (not passed on) while EscapeQuits(); otherwise Key::Escape
//   F11                       -> FrameRequest::ToggleFullscreen (not passed on)
// Positions are mapped with the DesignView the caller passes, so a resized window keeps pointing right.

#include <cstdint>
#include <vector>

#include "platform/input/key.h"
#include "platform/sdl/design_view.h"

union SDL_Event;

namespace engine {
class Input;
}

namespace engine::sdl {

enum class FrameRequest { None, Quit, ToggleFullscreen };

class EventTranslator {
 public:
  explicit EventTranslator(Input& input) : input_(input) {}

  FrameRequest Translate(const SDL_Event& event, const DesignView& view);
  // True (the default): Esc ends the game; false: Esc is a key of the game (a "back" key).
  void SetEscapeQuits(bool quits) { escapeQuits_ = quits; }
  bool EscapeQuits() const { return escapeQuits_; }

 private:
  // The small id of an SDL finger, given out on the finger's first event; -1 for one never seen.
  int FingerSlot(int64_t sdlFinger, bool assign);

  Input& input_;
  bool escapeQuits_ = true;
  std::vector<int64_t> fingers_;  // index: small id; value: SDL's finger id, or kFreeSlot
};

// The engine key for an SDL key code; Key::Unknown for keys the engine does not name.
Key KeyFromSdl(int32_t keycode);

}  // namespace engine::sdl
