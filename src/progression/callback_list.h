#pragma once
// A multicast callback whose subscribers are removed by the id Add returned, so every caller can unsubscribe
// (a lambda cannot be compared). Invoke calls the subscribers in the order they were added; one that is removed
// while a call runs is not called afterwards, one added meanwhile waits for the next call. Main thread only.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace Popvale {

using SubscriptionId = int;
inline constexpr SubscriptionId kNoSubscription = 0;

template <class... Args>
class CallbackList {
 public:
  using Callback = std::function<void(Args...)>;

  // An empty callback is not added and gives kNoSubscription.
  SubscriptionId Add(Callback callback) {
    if (!callback) return kNoSubscription;
    entries_.push_back({++lastId_, std::move(callback)});
    return lastId_;
  }
  // False when the id is not (or no longer) subscribed.
  bool Remove(SubscriptionId id) {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
  }
  bool Contains(SubscriptionId id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
  }
  size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }

  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& entry : snapshot) {
      if (Contains(entry.id)) entry.callback(args...);
    }
  }

 private:
  struct Entry {
    SubscriptionId id = kNoSubscription;
    Callback callback;
  };
  std::vector<Entry> entries_;
  SubscriptionId lastId_ = kNoSubscription;
};

}  // namespace Popvale
