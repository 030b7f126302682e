/*
 * Sorts SDL events into input pushed to the engine and requests returned to the frame loop.
 * Translate does the sorting: positions go through the caller's DesignView, buttons and keys
 * through lookup functions. Between events only the table of finger slots and the Esc setting
 * persist, so a finger's down, motion and up must pass through the same translator to keep one id.
 */
#include "platform/sdl/sdl_events.h"

#include <SDL.h>

#include "platform/input/input.h"

namespace engine::sdl {

namespace {

// Marks a table entry whose finger was lifted. The entry stays in place, because erasing it would
// shift the ids of the fingers behind it.
constexpr int64_t kFreeSlot = -1;

// SDL numbers the buttons left 1, middle 2, right 3; the engine left 0, right 1, middle 2. -1: not one of them.
int EngineButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// At 0.25 across a window 1280 wide, x becomes 320, in the same window units as the mouse
// positions, so both can go through WindowToDesign.
Vec2 FingerPosition(const SDL_TouchFingerEvent& finger, const DesignView& view) {
  // Finger positions are fractions of the window.
  return view.WindowToDesign(finger.x * float(view.window.width), finger.y * float(view.window.height));
}

}  // namespace

int EventTranslator::FingerSlot(int64_t sdlFinger, bool assign) {
  for (size_t slot = 0; slot < fingers_.size(); ++slot) {
    if (fingers_[slot] == sdlFinger) return int(slot);
  }
  if (!assign) return -1;
  // The lowest free slot wins: with fingers in slots 0 and 1, lifting the first frees 0, and the
  // next new finger takes 0 while the other keeps 1.
  for (size_t slot = 0; slot < fingers_.size(); ++slot) {
    if (fingers_[slot] == kFreeSlot) {
      fingers_[slot] = sdlFinger;
      return int(slot);
    }
  }
  fingers_.push_back(sdlFinger);
  return int(fingers_.size() - 1);
}

FrameRequest EventTranslator::Translate(const SDL_Event& event, const DesignView& view) {
  switch (event.type) {
    case SDL_QUIT: return FrameRequest::Quit;
    case SDL_WINDOWEVENT: return event.window.event == SDL_WINDOWEVENT_CLOSE ? FrameRequest::Quit : FrameRequest::None;

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = EngineButton(event.button.button);
      if (button < 0) return FrameRequest::None;
      const Vec2 position = view.WindowToDesign(float(event.button.x), float(event.button.y));
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        input_.PushPointerDown(position, button);
      } else {
        input_.PushPointerUp(position, button);
      }
      return FrameRequest::None;
    }
    case SDL_MOUSEMOTION:
      input_.PushPointerMove(view.WindowToDesign(float(event.motion.x), float(event.motion.y)));
      return FrameRequest::None;

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL can mirror mouse input as touch events; letting them through would report one click as
      // both pointer and touch.
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return FrameRequest::None;  // a mouse posing as a finger
      const int64_t sdlFinger = int64_t(event.tfinger.fingerId);
      // Only a finger down may claim a slot, so a stray motion or up cannot start a touch that
      // never began.
      const int slot = FingerSlot(sdlFinger, event.type == SDL_FINGERDOWN);
      if (slot < 0) return FrameRequest::None;  // it went down before the window saw it
      const Vec2 position = FingerPosition(event.tfinger, view);
      if (event.type == SDL_FINGERDOWN) {
        input_.PushTouch(slot, TouchPhase::Began, position);
      } else if (event.type == SDL_FINGERMOTION) {
        input_.PushTouch(slot, TouchPhase::Moved, position);
      } else {
        input_.PushTouch(slot, TouchPhase::Ended, position);
        fingers_[size_t(slot)] = kFreeSlot;
      }
      return FrameRequest::None;
    }

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Checked before the Esc and F11 cases, so holding F11 toggles fullscreen once instead of on
      // every repeat.
      if (event.key.repeat != 0) return FrameRequest::None;
      const SDL_Keycode code = event.key.keysym.sym;
      const bool down = event.type == SDL_KEYDOWN;
      // The release is swallowed like the press, so the game does not get a key up without its key
      // down.
      if (code == SDLK_ESCAPE && escapeQuits_) return down ? FrameRequest::Quit : FrameRequest::None;
      if (code == SDLK_F11) return down ? FrameRequest::ToggleFullscreen : FrameRequest::None;
      const Key key = KeyFromSdl(code);
      if (key != Key::Unknown) input_.PushKey(key, down);
      return FrameRequest::None;
    }
    case SDL_TEXTINPUT: input_.PushText(event.text.text); return FrameRequest::None;

    default: return FrameRequest::None;
  }
}

Key KeyFromSdl(int32_t keycode) {
  // The three ranges rely on Key listing its letters, digits and F1 to F12 consecutively, as SDL
  // does: SDLK_c is two past SDLK_a and becomes Key::A + 2. Reordering the enum would break the
  // arithmetic.
  if (keycode >= SDLK_a && keycode <= SDLK_z) return Key(int(Key::A) + (keycode - SDLK_a));
  if (keycode >= SDLK_0 && keycode <= SDLK_9) return Key(int(Key::Digit0) + (keycode - SDLK_0));
  if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return Key(int(Key::F1) + (keycode - SDLK_F1));
  switch (keycode) {
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_MINUS: return Key::Minus;
    case SDLK_EQUALS: return Key::Equals;
    case SDLK_COMMA: return Key::Comma;
    case SDLK_PERIOD: return Key::Period;
    case SDLK_SLASH: return Key::Slash;
    default: return Key::Unknown;
  }
}

}  // namespace engine::sdl
