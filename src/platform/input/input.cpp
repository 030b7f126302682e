#include "platform/input/input.h"

#include <algorithm>

#include "platform/core/log.h"

namespace engine {

namespace {
bool Contains(const std::vector<int>& values, int value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}
}  // namespace

void Input::PushTouch(int fingerId, TouchPhase phase, Vec2 screenPosition) {
  if (phase == TouchPhase::Stationary) return;
  touchQueue_.push_back({fingerId, phase, screenPosition});
}

void Input::PushPointerDown(Vec2 screenPosition, int button) {
  if (button < 0 || button >= kMouseButtonCount) {
    Log::Warning("Input: pointer button " + std::to_string(button) + " is not 0 to 2; the press was ignored");
    return;
  }
  pointerQueue_.push_back({PointerEventKind::Down, button, screenPosition});
}

void Input::PushPointerMove(Vec2 screenPosition) {
  pointerQueue_.push_back({PointerEventKind::Move, 0, screenPosition});
}

void Input::PushPointerUp(Vec2 screenPosition, int button) {
  if (button < 0 || button >= kMouseButtonCount) {
    Log::Warning("Input: pointer button " + std::to_string(button) + " is not 0 to 2; the release was ignored");
    return;
  }
  pointerQueue_.push_back({PointerEventKind::Up, button, screenPosition});
}

void Input::PushKey(Key key, bool down) {
  if (key == Key::Unknown || int(key) < 0 || int(key) >= kKeyCount) return;
  keyQueue_.push_back({key, down});
}

void Input::PushText(std::string_view text) { textQueue_.append(text); }

void Input::BeginFrame() {
  ApplyTouches();
  ApplyPointer();
  ApplyKeys();
  inputString_.clear();
  inputString_.swap(textQueue_);
}

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount()) {
    Log::Error("Input::GetTouch: index " + std::to_string(index) + " is out of range (" + std::to_string(TouchCount()) +
               " touches)");
    return {};
  }
  return touches_[size_t(index)];
}

void Input::ApplyTouches() {
  // Fingers that lifted last frame are gone (a consumed one frees its id for the next press); the rest start the
  // frame stationary.
  for (const Finger& f : fingers_) {
    if (f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled) std::erase(consumedFingers_, f.id);
  }
  fingers_.erase(
      std::remove_if(fingers_.begin(), fingers_.end(),
                     [](const Finger& f) { return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled; }),
      fingers_.end());
  for (Finger& finger : fingers_) {
    finger.phase = TouchPhase::Stationary;
    finger.frameStart = finger.position;
  }

  // A finger's events stop at the first one that would give it a second phase change this frame; that event and
  // every later one for the same finger wait for the next frame, in order.
  std::vector<int>& waiting = waitingFingers_;
  std::deque<TouchEvent>& later = laterTouches_;
  waiting.clear();
  later.clear();
  for (const TouchEvent& event : touchQueue_) {
    if (Contains(waiting, event.fingerId)) {
      later.push_back(event);
      continue;
    }
    auto found =
        std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == event.fingerId; });
    Finger* finger = found == fingers_.end() ? nullptr : &*found;
    const bool beganThisFrame = finger && finger->phase == TouchPhase::Began;
    switch (event.phase) {
      case TouchPhase::Began:
        if (!finger) {
          fingers_.push_back({event.fingerId, event.position, event.position, TouchPhase::Began});
        } else if (beganThisFrame) {
          waiting.push_back(event.fingerId);
          later.push_back(event);
        } else {
          finger->position = event.position;
          finger->phase = TouchPhase::Moved;
        }
        break;
      case TouchPhase::Moved:
        if (!finger) break;
        finger->position = event.position;
        if (!beganThisFrame) finger->phase = TouchPhase::Moved;
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (!finger) break;
        waiting.push_back(event.fingerId);
        if (beganThisFrame) {
          later.push_back(event);
        } else {
          finger->position = event.position;
          finger->phase = event.phase;
        }
        break;
      case TouchPhase::Stationary: break;
    }
  }
  touchQueue_.swap(later);

  allTouches_.clear();
  for (const Finger& finger : fingers_) {
    const Vec2 delta = finger.phase == TouchPhase::Began ? Vec2{} : finger.position - finger.frameStart;
    allTouches_.push_back({finger.id, finger.position, delta, finger.phase});
  }
  RebuildVisibleTouches();
}

void Input::RebuildVisibleTouches() {
  touches_.clear();
  for (const Touch& touch : allTouches_) {
    if (!Contains(consumedFingers_, touch.fingerId)) touches_.push_back(touch);
  }
}

void Input::ConsumeTouch(int fingerId) {
  if (TouchConsumed(fingerId)) return;
  consumedFingers_.push_back(fingerId);
  RebuildVisibleTouches();
}

bool Input::TouchConsumed(int fingerId) const { return Contains(consumedFingers_, fingerId); }

void Input::ConsumeMouseButton(int button) {
  if (button >= 0 && button < kMouseButtonCount) consumedButtons_.set(size_t(button));
}

void Input::ApplyPointer() {
  // A consumed button released last frame is the game's again.
  consumedButtons_ &= buttonsHeld_;
  buttonsDown_.reset();
  buttonsUp_.reset();
  // The pointer's events are one ordered stream (they share the position), so the first press or release of a
  // button that already changed this frame holds back the rest of the stream until the next frame.
  std::bitset<kMouseButtonCount> changed;
  size_t used = 0;
  for (; used < pointerQueue_.size(); ++used) {
    const PointerEvent& event = pointerQueue_[used];
    const size_t button = size_t(event.button);
    if (event.kind == PointerEventKind::Move) {
      mousePosition_ = event.position;
      continue;
    }
    const bool down = event.kind == PointerEventKind::Down;
    if (buttonsHeld_.test(button) == down) {  // a press while held or a release while up: nothing changes
      mousePosition_ = event.position;
      continue;
    }
    if (changed.test(button)) break;
    changed.set(button);
    mousePosition_ = event.position;
    buttonsHeld_.set(button, down);
    (down ? buttonsDown_ : buttonsUp_).set(button);
  }
  pointerQueue_.erase(pointerQueue_.begin(), pointerQueue_.begin() + std::ptrdiff_t(used));
}

void Input::ApplyKeys() {
  // A consumed key released last frame is the game's again.
  consumedKeys_ &= keysHeld_;
  keysDown_.reset();
  keysUp_.reset();
  // As for fingers: a key's second change this frame, and its later events, wait for the next frame.
  std::bitset<kKeyCount> changed;
  std::bitset<kKeyCount> waiting;
  std::deque<KeyEvent>& later = laterKeys_;
  later.clear();
  for (const KeyEvent& event : keyQueue_) {
    const size_t index = size_t(event.key);
    if (waiting.test(index)) {
      later.push_back(event);
      continue;
    }
    if (keysHeld_.test(index) == event.down) continue;
    if (changed.test(index)) {
      waiting.set(index);
      later.push_back(event);
      continue;
    }
    changed.set(index);
    keysHeld_.set(index, event.down);
    (event.down ? keysDown_ : keysUp_).set(index);
  }
  keyQueue_.swap(later);
}

}  // namespace engine
