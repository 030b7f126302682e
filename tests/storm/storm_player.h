#pragma once
// The storm's player: a seeded random stream of the window events a hostile player makes, decided frame by
// frame from what is on screen. Three tracks run side by side, each idle for a random number of frames between
// its gestures:
//   pointer   clicks and touches on the buttons shown (favoured wherever there are any), shots pressed above the
//             launcher, dragged and released (favoured in a level), drags that wander anywhere (the margins and
//             outside the window too) and releases that come late or never, hovering, the other mouse buttons,
//             one or two fingers
//   keys      taps and holds of every key the engine names, the game's own keys favoured (held turns with and
//             without Shift, shots, swaps, the frame rate, fullscreen; restarts, level steps and the way back
//             rarely in calm spells, often in restless ones), bursts of several keys in one frame, auto-repeats,
//             keys the engine does not name and typed text
//   window    rare: closing the window, resizing it
// The same seed and the same screens give the same events.

#include <cstdint>
#include <optional>
#include <vector>

#include <SDL.h>

#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/input/key.h"
#include "platform/sdl/design_view.h"

namespace storm {

// Which of the game's screens is up, as the player sees it.
enum class Place { Loading, Terms, LevelList, Level };

// What the player can see this frame, in window pixels (y down).
struct Screen {
  engine::sdl::PixelSize window;
  Place place = Place::Loading;
  // The centres of the buttons that take a press now.
  std::vector<engine::Vec2> buttons;
  // Where the launcher sits, in a level, and whether it takes a shot now.
  std::optional<engine::Vec2> launcher;
  bool canShoot = false;
};

// What the window does besides the events: the storm applies it to its window.
struct WindowChange {
  bool resize = false;
  engine::sdl::PixelSize size;
};

class Player {
 public:
  // `turnRestless`: the chance per frame that a calm spell turns restless.
  Player(uint64_t seed, float turnRestless) : random_(seed), turnRestless_(turnRestless) {}

  // The events of the next frame, in the order the window delivers them.
  std::vector<SDL_Event> NextFrame(const Screen& screen);
  // A resize the window track asked for this frame (applied after the frame's events).
  const WindowChange& Window() const { return window_; }
  // Pointer presses and touches begun so far.
  int Presses() const { return presses_; }

 private:
  struct PointerGesture {
    enum class Kind { None, Mouse, Fingers } kind = Kind::None;
    int button = SDL_BUTTON_LEFT;
    int fingers = 1;
    engine::Vec2 from;
    engine::Vec2 to;
    int frames = 0;  // frames from the press to the release
    int frame = 0;
    bool release = true;    // false: the release is forgotten (sent only by the next gesture)
    bool wander = false;    // moves by random steps instead of a straight line
    bool mouseToo = false;  // the first finger also moves the pointer, as SDL does by default
    engine::Vec2 at;
  };
  struct KeyHold {
    engine::Key key = engine::Key::Unknown;
    int framesLeft = 0;
    bool repeats = false;
  };

  void PointerTrack(const Screen& screen, std::vector<SDL_Event>& out);
  void KeyTrack(const Screen& screen, std::vector<SDL_Event>& out);
  void WindowTrack(std::vector<SDL_Event>& out);
  void StartPointerGesture(const Screen& screen, std::vector<SDL_Event>& out);
  void EndPointerGesture(std::vector<SDL_Event>& out);
  void MovePointer(engine::Vec2 at, std::vector<SDL_Event>& out);
  void StartKeyGesture(const Screen& screen, std::vector<SDL_Event>& out);
  void PressKey(engine::Key key, int holdFrames, std::vector<SDL_Event>& out);
  void ReleaseKeys(std::vector<SDL_Event>& out);

  engine::Key GameKey(Place place);
  engine::Key AnyKey();
  engine::Vec2 AnyPoint(const Screen& screen);
  engine::Vec2 AimPoint(const Screen& screen);
  int Idle(int mean);
  bool Chance(float probability) { return random_.Value() < probability; }

  engine::Random random_;
  PointerGesture pointer_;
  int pointerIdle_ = 0;
  int keyIdle_ = 0;
  std::vector<KeyHold> held_;
  WindowChange window_;
  engine::Vec2 mouse_;
  engine::sdl::PixelSize lastWindow_;
  int64_t nextFinger_ = 1;
  int64_t fingerIds_[2] = {0, 0};
  int presses_ = 0;
  float turnRestless_ = 0.0f;
  bool restless_ = false;
};

}  // namespace storm
