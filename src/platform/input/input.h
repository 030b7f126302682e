#pragma once
// Touches, the pointer (mouse) and keys, as the game reads them during a frame.
//
// Writers (the backend's event pump, tests, the autoplay bot) push events at any time; they wait in a queue. At
// step 1 of every frame the engine calls BeginFrame, which turns the queued events into this frame's state. The
// state then stays the same for the whole frame.
//
// Touches (one entry per finger that is down, or that ended this frame; in the order the fingers went down):
//   Began       the finger went down this frame (deltaPosition is zero)
//   Moved       it moved this frame; deltaPosition is the motion since last frame
//   Stationary  it is held and no event arrived for it this frame
//   Ended / Canceled   it lifted (or the system took it away) this frame; it is gone the next frame
// A finger reports one phase per frame, so no press is lost: a Began and an Ended in the same frame report
// Began this frame and Ended the next. Moves merge into the frame's phase (the latest position wins). A Moved or
// Ended for a finger that is not down is ignored; a Began for a finger that is already down counts as a move.
//
// Pointer buttons (0 left, 1 right, 2 middle) and keys follow the same rule: each changes at most once per
// frame, so a press and a release in the same frame give Down this frame and Up the next (a quick tap is seen as
// press, then release). GetMouseButton / GetKey are true in the frame of the press and false in the frame of the
// release. A press of something already held, or a release of something not held, is ignored.
//
// Positions are screen pixels with y up from the bottom-left corner (what Camera::ScreenToWorldPoint expects);
// backends with y down flip before pushing.
//
// Consumed presses: the UI root reads the raw state right after BeginFrame and consumes the presses that land on
// it. A consumed finger is left out of Touches / TouchCount / GetTouch from then on, up to and including the frame
// it ends; a consumed pointer button reads as not pressed, held or released (GetMouseButtonDown, GetMouseButton,
// GetMouseButtonUp) up to and including the frame of its release; AnyKey / AnyKeyDown leave it out too. The raw
// readers (AllTouches, RawMouseButton*) still see everything. The next press is the game's again unless consumed.
// Keys are consumed the same way (a layer that takes every key, such as a full-window advert, calls
// ConsumeHeldKeys each frame): a consumed key reads as not pressed, held or released (GetKeyDown, GetKey, GetKeyUp,
// AnyKey, AnyKeyDown) up to and including the frame of its release; RawKey* still see it.

#include <bitset>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/key.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = -1;
  Vec2 position = {0.0f, 0.0f};
  Vec2 deltaPosition = {0.0f, 0.0f};
  TouchPhase phase = TouchPhase::Began;
};

inline constexpr int kMouseButtonCount = 3;

class Input {
 public:
  Input() = default;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // --- writers: queued until the next BeginFrame -------------------------------------------------------------
  // A Stationary event changes nothing (a held finger is stationary by default).
  void PushTouch(int fingerId, TouchPhase phase, Vec2 screenPosition);
  void PushPointerDown(Vec2 screenPosition, int button = 0);
  void PushPointerMove(Vec2 screenPosition);
  void PushPointerUp(Vec2 screenPosition, int button = 0);
  void PushKey(Key key, bool down);
  // Typed text (UTF-8), gathered into InputString for the frame.
  void PushText(std::string_view text);

  // Turns the queued events into this frame's state (the engine calls it once per frame, first).
  void BeginFrame();

  // --- consumption (the UI root) ----------------------------------------------------------------------------
  void ConsumeTouch(int fingerId);
  void ConsumeMouseButton(int button);
  bool TouchConsumed(int fingerId) const;
  bool MouseButtonConsumed(int button) const { return ButtonBit(consumedButtons_, button); }
  // Consumes every key that is held, or went down or up, this frame.
  void ConsumeHeldKeys() { consumedKeys_ |= keysHeld_ | keysDown_ | keysUp_; }
  bool KeyConsumed(Key key) const { return KeyBit(consumedKeys_, key); }
  bool RawKeyDown(Key key) const { return KeyBit(keysDown_, key); }
  bool RawKey(Key key) const { return KeyBit(keysHeld_, key); }
  bool RawKeyUp(Key key) const { return KeyBit(keysUp_, key); }
  // Every touch of the frame, consumed or not.
  const std::vector<Touch>& AllTouches() const { return allTouches_; }
  bool RawMouseButtonDown(int button) const { return ButtonBit(buttonsDown_, button); }
  bool RawMouseButton(int button) const { return ButtonBit(buttonsHeld_, button); }
  bool RawMouseButtonUp(int button) const { return ButtonBit(buttonsUp_, button); }

  // --- readers: this frame's state ---------------------------------------------------------------------------
  int TouchCount() const { return int(touches_.size()); }
  // The touch at this index (0 to TouchCount()-1); out of range gives an empty Touch (fingerId -1) and a log line.
  Touch GetTouch(int index) const;
  const std::vector<Touch>& Touches() const { return touches_; }

  // Buttons outside 0 to 2 read as false.
  bool GetMouseButtonDown(int button) const { return RawMouseButtonDown(button) && !MouseButtonConsumed(button); }
  bool GetMouseButton(int button) const { return RawMouseButton(button) && !MouseButtonConsumed(button); }
  bool GetMouseButtonUp(int button) const { return RawMouseButtonUp(button) && !MouseButtonConsumed(button); }
  // The pointer's latest position; it keeps its value on frames without pointer events.
  Vec2 MousePosition() const { return mousePosition_; }

  bool GetKeyDown(Key key) const { return RawKeyDown(key) && !KeyConsumed(key); }
  bool GetKey(Key key) const { return RawKey(key) && !KeyConsumed(key); }
  bool GetKeyUp(Key key) const { return RawKeyUp(key) && !KeyConsumed(key); }
  // A key or a pointer button went down this frame.
  bool AnyKeyDown() const {
    return (keysDown_ & ~consumedKeys_).any() || (buttonsDown_ & ~consumedButtons_).any();
  }
  // A key or a pointer button is held.
  bool AnyKey() const { return (keysHeld_ & ~consumedKeys_).any() || (buttonsHeld_ & ~consumedButtons_).any(); }
  // Text typed this frame.
  const std::string& InputString() const { return inputString_; }

 private:
  struct TouchEvent {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position = {0.0f, 0.0f};
  };
  enum class PointerEventKind { Down, Move, Up };
  struct PointerEvent {
    PointerEventKind kind = PointerEventKind::Move;
    int button = 0;
    Vec2 position = {0.0f, 0.0f};
  };
  struct KeyEvent {
    Key key = Key::Unknown;
    bool down = false;
  };
  struct Finger {
    int id = 0;
    Vec2 position = {0.0f, 0.0f};
    Vec2 frameStart = {0.0f, 0.0f};  // position reported last frame
    TouchPhase phase = TouchPhase::Began;
  };

  static bool ButtonBit(const std::bitset<kMouseButtonCount>& bits, int button) {
    return button >= 0 && button < kMouseButtonCount && bits.test(size_t(button));
  }
  static bool KeyBit(const std::bitset<kKeyCount>& bits, Key key) {
    const int index = int(key);
    return index > 0 && index < kKeyCount && bits.test(size_t(index));
  }
  void ApplyTouches();
  void ApplyPointer();
  void ApplyKeys();
  void RebuildVisibleTouches();

  std::deque<TouchEvent> touchQueue_;
  std::deque<PointerEvent> pointerQueue_;
  std::deque<KeyEvent> keyQueue_;
  std::string textQueue_;
  // The events that wait for the next frame, gathered while a frame begins; kept so no frame allocates them.
  std::deque<TouchEvent> laterTouches_;
  std::deque<KeyEvent> laterKeys_;
  std::vector<int> waitingFingers_;

  std::vector<Finger> fingers_;  // press order
  std::vector<Touch> touches_;     // what the game sees: the consumed fingers left out
  std::vector<Touch> allTouches_;  // every finger
  std::vector<int> consumedFingers_;
  std::bitset<kMouseButtonCount> consumedButtons_;
  std::bitset<kMouseButtonCount> buttonsDown_;
  std::bitset<kMouseButtonCount> buttonsHeld_;
  std::bitset<kMouseButtonCount> buttonsUp_;
  Vec2 mousePosition_ = {0.0f, 0.0f};
  std::bitset<kKeyCount> keysDown_;
  std::bitset<kKeyCount> keysHeld_;
  std::bitset<kKeyCount> keysUp_;
  std::bitset<kKeyCount> consumedKeys_;
  std::string inputString_;
};

}  // namespace engine
