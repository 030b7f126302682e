#pragma once
// A small synchronous event bus (the Observer pattern): listeners register per event type and RaiseEvent calls
// each of them, in registration order, before it returns. Main thread only.
//
// A listener may register or unregister listeners while it handles an event; the running raise goes on with
// the list as it was when the raise began, skipping listeners unregistered meanwhile. Raising a type nobody
// listens to does nothing.

#include <algorithm>
#include <vector>

namespace Popvale {

class IBaseEventListener {
 public:
  virtual ~IBaseEventListener() = default;
};

template <class T>
class IEventListener : public virtual IBaseEventListener {
 public:
  virtual void HandleEvent(const T& evt) = 0;
};

class EventManager {
 public:
  // Appends the listener (no duplicate test, as a listener registers once).
  template <class T>
  static void RegisterListener(IEventListener<T>* listener) {
    Listeners<T>().push_back(listener);
  }
  template <class T>
  static void UnregisterListener(IEventListener<T>* listener) {
    std::vector<IEventListener<T>*>& list = Listeners<T>();
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
  }
  template <class T>
  static void RaiseEvent(const T& evt) {
    const std::vector<IEventListener<T>*> snapshot = Listeners<T>();
    for (IEventListener<T>* listener : snapshot) {
      const std::vector<IEventListener<T>*>& current = Listeners<T>();
      if (std::find(current.begin(), current.end(), listener) == current.end()) continue;
      listener->HandleEvent(evt);
    }
  }
  template <class T>
  static int ListenerCount() {
    return int(Listeners<T>().size());
  }

 private:
  template <class T>
  static std::vector<IEventListener<T>*>& Listeners() {
    static std::vector<IEventListener<T>*> listeners;
    return listeners;
  }
};

}  // namespace Popvale
