#include "storm/storm_player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/sdl/sdl_events.h"

namespace storm {

namespace {

using engine::Key;
using engine::Vec2;

// The keys the game reads. Those that end a level's play (restart, level steps, the way back or out) come from
// the player's mood alone, so calm spells play levels to their end and restless ones hammer them.
constexpr std::array kDisruptiveKeys = {Key::R, Key::N, Key::P, Key::Escape, Key::Backspace};
constexpr std::array kOtherLevelKeys = {Key::LeftArrow, Key::RightArrow, Key::Space,     Key::Enter,     Key::Tab,
                                        Key::F3,        Key::F11,        Key::LeftShift, Key::RightShift};
constexpr std::array kMenuKeys = {Key::Space, Key::Enter, Key::Tab, Key::F3, Key::F11, Key::Backspace};
// The share of a level's key gestures that press a disruptive key, calm and restless, and the chance per frame
// that a restless spell turns calm.
constexpr float kCalmDisruption = 0.002f;
constexpr float kRestlessDisruption = 0.12f;
constexpr float kTurnCalm = 1.0f / 500.0f;

bool Disruptive(Key key) {
  return std::find(kDisruptiveKeys.begin(), kDisruptiveKeys.end(), key) != kDisruptiveKeys.end();
}

// Every SDL key code the backend maps onto each engine key (Enter has two), found through the backend's own map.
const std::vector<SDL_Keycode>& SdlKeysOf(Key key) {
  static const std::array<std::vector<SDL_Keycode>, engine::kKeyCount> table = [] {
    std::array<std::vector<SDL_Keycode>, engine::kKeyCount> codes;
    const auto add = [&](SDL_Keycode code) {
      const Key mapped = engine::sdl::KeyFromSdl(code);
      std::vector<SDL_Keycode>& list = codes[size_t(mapped)];
      if (mapped != Key::Unknown && std::find(list.begin(), list.end(), code) == list.end()) list.push_back(code);
    };
    for (SDL_Keycode code = 0; code < 128; ++code) add(code);
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
      add(SDL_SCANCODE_TO_KEYCODE(SDL_Scancode(scancode)));
    }
    return codes;
  }();
  return table[size_t(key)];
}

SDL_Event KeyEvent(SDL_Keycode code, bool down, bool repeat) {
  SDL_Event event;
  SDL_zero(event);
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.sym = code;
  return event;
}

SDL_Event MouseButton(Uint32 type, int button, Vec2 at, Uint32 which = 0) {
  SDL_Event event;
  SDL_zero(event);
  event.type = type;
  event.button.which = which;
  event.button.button = Uint8(button);
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = int(std::lround(at.x));
  event.button.y = int(std::lround(at.y));
  return event;
}

SDL_Event MouseMotion(Vec2 at, Vec2 from, Uint32 which = 0) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_MOUSEMOTION;
  event.motion.which = which;
  event.motion.x = int(std::lround(at.x));
  event.motion.y = int(std::lround(at.y));
  event.motion.xrel = int(std::lround(at.x - from.x));
  event.motion.yrel = int(std::lround(at.y - from.y));
  return event;
}

// Finger positions are fractions of the window, as SDL gives them.
SDL_Event Finger(Uint32 type, int64_t finger, Vec2 at, engine::sdl::PixelSize window) {
  SDL_Event event;
  SDL_zero(event);
  event.type = type;
  event.tfinger.touchId = 1;
  event.tfinger.fingerId = SDL_FingerID(finger);
  event.tfinger.x = at.x / float(std::max(window.width, 1));
  event.tfinger.y = at.y / float(std::max(window.height, 1));
  event.tfinger.pressure = 1.0f;
  return event;
}

SDL_Event WindowEvent(Uint8 which, int width = 0, int height = 0) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_WINDOWEVENT;
  event.window.event = which;
  event.window.data1 = width;
  event.window.data2 = height;
  return event;
}

// The first SDL key code the backend maps onto `key` (SDLK_UNKNOWN for none).
SDL_Keycode SdlKeyOf(Key key) {
  const std::vector<SDL_Keycode>& codes = SdlKeysOf(key);
  return codes.empty() ? SDLK_UNKNOWN : codes.front();
}

}  // namespace

std::vector<SDL_Event> Player::NextFrame(const Screen& screen) {
  std::vector<SDL_Event> events;
  window_ = {};
  if (Chance(restless_ ? kTurnCalm : turnRestless_)) restless_ = !restless_;
  WindowTrack(events);
  KeyTrack(screen, events);
  PointerTrack(screen, events);
  return events;
}

int Player::Idle(int mean) {
  // Geometric: mostly short pauses, now and then a long one, sometimes none.
  if (Chance(0.15f)) return 0;
  const float u = std::max(random_.Value(), 1e-4f);
  return std::min(int(-std::log(u) * float(mean)), mean * 8);
}

Key Player::AnyKey() {
  for (;;) {
    const Key key = Key(random_.Range(1, engine::kKeyCount));
    if (!Disruptive(key)) return key;
  }
}

Key Player::GameKey(Place place) {
  if (place == Place::Level) {
    if (Chance(restless_ ? kRestlessDisruption : kCalmDisruption)) {
      // Leaving ends the most play, so it is the rarest of them.
      const float pick = random_.Value();
      return pick < 0.3f    ? Key::R
             : pick < 0.55f ? Key::N
             : pick < 0.8f  ? Key::P
             : pick < 0.9f  ? Key::Escape
                            : Key::Backspace;
    }
    // Turning and shooting most, then swapping.
    const float roll = random_.Value();
    if (roll < 0.40f) return Chance(0.5f) ? Key::LeftArrow : Key::RightArrow;
    if (roll < 0.65f) return Chance(0.7f) ? Key::Space : Key::Enter;
    if (roll < 0.75f) return Key::Tab;
    return kOtherLevelKeys[size_t(random_.Range(0, int(kOtherLevelKeys.size())))];
  }
  // Outside a level Esc ends the game, so it comes up rarely.
  if (Chance(0.01f)) return Key::Escape;
  return kMenuKeys[size_t(random_.Range(0, int(kMenuKeys.size())))];
}

Vec2 Player::AnyPoint(const Screen& screen) {
  // Mostly inside the window, sometimes in a margin just past its edge.
  const float slack = Chance(0.1f) ? 40.0f : 0.0f;
  return {random_.Range(-slack, float(screen.window.width) + slack),
          random_.Range(-slack, float(screen.window.height) + slack)};
}

Vec2 Player::AimPoint(const Screen& screen) {
  const Vec2 launcher = screen.launcher.value_or(Vec2{screen.window.width * 0.5f, screen.window.height * 0.85f});
  // Above the launcher at a random angle (now and then below it, where a release cancels), at a random reach.
  const float degrees = Chance(0.9f) ? random_.Range(5.0f, 175.0f) : random_.Range(185.0f, 355.0f);
  const float reach = random_.Range(0.05f, 0.9f) * float(screen.window.height);
  const float radians = degrees * engine::kDeg2Rad;
  return {launcher.x + std::cos(radians) * reach, launcher.y - std::sin(radians) * reach};
}

void Player::MovePointer(Vec2 at, std::vector<SDL_Event>& out) {
  out.push_back(MouseMotion(at, mouse_));
  mouse_ = at;
}

void Player::StartPointerGesture(const Screen& screen, std::vector<SDL_Event>& out) {
  PointerGesture gesture;
  const float roll = random_.Value();
  const bool level = screen.place == Place::Level;
  // In a level the buttons draw few presses while the launcher takes shots, and most once something (a shop,
  // an advert) holds it.
  const float buttonShare = screen.buttons.empty() ? 0.0f : !level ? 0.65f : screen.canShoot ? 0.15f : 0.6f;
  // A launcher ready for a shot draws most presses to it.
  const float aimShare = !level ? 0.0f : screen.canShoot ? 0.7f : 0.45f;
  if (roll < buttonShare) {
    // A press on a button shown, a little off its centre, released soon (or dragged away now and then).
    const Vec2 centre = screen.buttons[size_t(random_.Range(0, int(screen.buttons.size())))];
    gesture.from = {centre.x + random_.Range(-6.0f, 6.0f), centre.y + random_.Range(-6.0f, 6.0f)};
    gesture.to = Chance(0.85f) ? gesture.from : AnyPoint(screen);
    gesture.frames = random_.Range(0, 10);
  } else if (roll < buttonShare + aimShare) {
    // A shot: pressed above the launcher, dragged to another aim, released.
    gesture.from = AimPoint(screen);
    gesture.to = Chance(0.7f) ? AimPoint(screen) : gesture.from;
    gesture.frames = Chance(0.4f) ? random_.Range(0, 3) : Chance(0.8f) ? random_.Range(3, 20) : random_.Range(20, 90);
  } else if (roll < 0.93f) {
    // A drag that wanders anywhere, now and then never released.
    gesture.from = AnyPoint(screen);
    gesture.to = AnyPoint(screen);
    gesture.frames = random_.Range(0, 120);
    gesture.wander = Chance(0.4f);
    gesture.release = Chance(0.9f);
  } else {
    // Hovering with no button down.
    for (int i = random_.Range(1, 6); i > 0; --i) MovePointer(AnyPoint(screen), out);
    return;
  }
  gesture.kind = Chance(0.2f) ? PointerGesture::Kind::Fingers : PointerGesture::Kind::Mouse;
  gesture.button = Chance(0.92f) ? SDL_BUTTON_LEFT : Chance(0.5f) ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE;
  gesture.fingers = Chance(0.15f) ? 2 : 1;
  gesture.at = gesture.from;
  pointer_ = gesture;
  ++presses_;
  if (pointer_.kind == PointerGesture::Kind::Mouse) {
    if (Chance(0.7f)) MovePointer(gesture.from, out);
    out.push_back(MouseButton(SDL_MOUSEBUTTONDOWN, gesture.button, gesture.from));
    mouse_ = gesture.from;
  } else {
    for (int i = 0; i < gesture.fingers; ++i) {
      fingerIds_[i] = nextFinger_++;
      const Vec2 at = i == 0 ? gesture.from : AnyPoint(screen);
      out.push_back(Finger(SDL_FINGERDOWN, fingerIds_[i], at, screen.window));
    }
    pointer_.mouseToo = Chance(0.7f);
    if (pointer_.mouseToo)
      out.push_back(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, gesture.from, SDL_TOUCH_MOUSEID));
  }
}

void Player::EndPointerGesture(std::vector<SDL_Event>& out) {
  if (pointer_.kind == PointerGesture::Kind::Mouse) {
    out.push_back(MouseButton(SDL_MOUSEBUTTONUP, pointer_.button, pointer_.at));
  } else if (pointer_.kind == PointerGesture::Kind::Fingers) {
    for (int i = 0; i < pointer_.fingers; ++i) {
      out.push_back(Finger(SDL_FINGERUP, fingerIds_[i], pointer_.at, lastWindow_));
    }
    if (pointer_.mouseToo)
      out.push_back(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, pointer_.at, SDL_TOUCH_MOUSEID));
  }
  pointer_ = {};
}

void Player::PointerTrack(const Screen& screen, std::vector<SDL_Event>& out) {
  lastWindow_ = screen.window;
  if (pointer_.kind != PointerGesture::Kind::None) {
    ++pointer_.frame;
    if (pointer_.frame <= pointer_.frames) {
      if (pointer_.wander) {
        pointer_.at = {pointer_.at.x + random_.Range(-60.0f, 60.0f), pointer_.at.y + random_.Range(-60.0f, 60.0f)};
      } else {
        const float t = pointer_.frames > 0 ? float(pointer_.frame) / float(pointer_.frames) : 1.0f;
        pointer_.at = pointer_.from + (pointer_.to - pointer_.from) * t;
      }
      if (pointer_.kind == PointerGesture::Kind::Mouse) {
        MovePointer(pointer_.at, out);
      } else {
        for (int i = 0; i < pointer_.fingers; ++i) {
          out.push_back(Finger(SDL_FINGERMOTION, fingerIds_[i], pointer_.at, screen.window));
        }
        if (pointer_.mouseToo) out.push_back(MouseMotion(pointer_.at, mouse_, SDL_TOUCH_MOUSEID));
      }
      if (pointer_.frame < pointer_.frames) return;
    }
    // At the end: released now, or (forgotten) some random time later.
    if (pointer_.release) {
      EndPointerGesture(out);
      pointerIdle_ = Idle(screen.place == Place::Level ? 8 : 20);
      return;
    }
    if (!Chance(0.02f)) return;
    EndPointerGesture(out);
  }
  if (pointerIdle_ > 0) {
    // A ready launcher cuts a pause short now and then.
    pointerIdle_ = screen.canShoot && Chance(0.1f) ? 0 : pointerIdle_ - 1;
    return;
  }
  StartPointerGesture(screen, out);
  // A press and its release in the same frame, now and then.
  if (pointer_.kind != PointerGesture::Kind::None && pointer_.frames == 0 && Chance(0.5f)) {
    EndPointerGesture(out);
    pointerIdle_ = Idle(10);
  }
}

void Player::PressKey(Key key, int holdFrames, std::vector<SDL_Event>& out) {
  const std::vector<SDL_Keycode>& codes = SdlKeysOf(key);
  if (codes.empty()) return;
  for (const KeyHold& hold : held_) {
    if (hold.key == key) return;  // already down
  }
  out.push_back(KeyEvent(codes[size_t(random_.Range(0, int(codes.size())))], true, false));
  if (holdFrames == 0 && Chance(0.5f)) {
    out.push_back(KeyEvent(SdlKeyOf(key), false, false));
    return;
  }
  held_.push_back({key, holdFrames, Chance(0.2f)});
}

void Player::ReleaseKeys(std::vector<SDL_Event>& out) {
  for (auto hold = held_.begin(); hold != held_.end();) {
    if (hold->framesLeft-- > 0) {
      if (hold->repeats && Chance(0.3f)) out.push_back(KeyEvent(SdlKeyOf(hold->key), true, true));
      ++hold;
      continue;
    }
    out.push_back(KeyEvent(SdlKeyOf(hold->key), false, false));
    hold = held_.erase(hold);
  }
}

void Player::StartKeyGesture(const Screen& screen, std::vector<SDL_Event>& out) {
  const float roll = random_.Value();
  if (roll < 0.75f) {
    const Key key = GameKey(screen.place);
    const bool turn = key == Key::LeftArrow || key == Key::RightArrow;
    const int hold = turn ? random_.Range(1, 90) : Chance(0.7f) ? random_.Range(0, 4) : random_.Range(4, 40);
    // A fine turn: Shift down first, held past the turn.
    if (turn && Chance(0.3f)) PressKey(Chance(0.5f) ? Key::LeftShift : Key::RightShift, hold + 2, out);
    PressKey(key, hold, out);
  } else if (roll < 0.88f) {
    PressKey(AnyKey(), random_.Range(0, 8), out);
  } else if (roll < 0.90f) {
    // A key the engine does not name: the backend drops it.
    static constexpr SDL_Keycode kUnnamed[] = {SDLK_CAPSLOCK, SDLK_KP_5, SDLK_MENU, SDLK_PRINTSCREEN, SDLK_LGUI};
    const SDL_Keycode code = kUnnamed[random_.Range(0, int(std::size(kUnnamed)))];
    out.push_back(KeyEvent(code, true, false));
    out.push_back(KeyEvent(code, false, false));
  } else if (roll < 0.97f) {
    // A burst: several keys in one frame.
    for (int i = random_.Range(2, 7); i > 0; --i) {
      PressKey(Chance(0.5f) ? GameKey(screen.place) : AnyKey(), random_.Range(0, 3), out);
    }
  } else {
    SDL_Event text;
    SDL_zero(text);
    text.type = SDL_TEXTINPUT;
    static constexpr const char* kTexts[] = {"a", "R", " ", "\xC3\xA9", "\xE4\xB8\xAD", "12"};
    std::strncpy(text.text.text, kTexts[random_.Range(0, 6)], sizeof(text.text.text) - 1);
    out.push_back(text);
  }
}

void Player::KeyTrack(const Screen& screen, std::vector<SDL_Event>& out) {
  ReleaseKeys(out);
  if (keyIdle_ > 0) {
    --keyIdle_;
    return;
  }
  StartKeyGesture(screen, out);
  keyIdle_ = Idle(screen.place == Place::Level ? 12 : 25);
}

void Player::WindowTrack(std::vector<SDL_Event>& out) {
  const float roll = random_.Value();
  if (roll < 0.0001f) {
    out.push_back(WindowEvent(SDL_WINDOWEVENT_CLOSE));
  } else if (roll < 0.0008f) {
    // A new window size, tall, wide or tiny; the backend reports it as a size change.
    static constexpr engine::sdl::PixelSize kSizes[] = {{540, 960}, {360, 640}, {640, 360}, {300, 900},
                                                        {1, 1},     {123, 457}, {800, 600}, {270, 480}};
    window_.resize = true;
    window_.size = kSizes[random_.Range(0, int(std::size(kSizes)))];
    out.push_back(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, window_.size.width, window_.size.height));
  }
}

}  // namespace storm
