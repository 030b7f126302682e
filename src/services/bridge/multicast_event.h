#pragma once
// A multicast event whose handler list is replaced whole with compare-and-swap, so handlers may be added and
// removed from any thread while a raise runs on the main thread. A raise calls the handlers of the list as it was
// when the raise began, in the order they were added.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Popvale {

template <class Argument>
class MulticastEvent {
 public:
  using Handler = std::function<void(const Argument&)>;
  using HandlerId = std::uint64_t;

  // Adds a handler and returns its id for Remove.
  HandlerId Add(Handler handler) {
    const HandlerId id = nextId_.fetch_add(1) + 1;
    Update([&](List& list) { list.push_back({id, handler}); });
    return id;
  }
  void Remove(HandlerId id) {
    Update([&](List& list) { std::erase_if(list, [&](const Entry& entry) { return entry.id == id; }); });
  }
  bool HasHandlers() const {
    const std::shared_ptr<const List> list = list_.load();
    return list && !list->empty();
  }
  void Raise(const Argument& argument) const {
    const std::shared_ptr<const List> list = list_.load();
    if (!list) return;
    for (const Entry& entry : *list) entry.handler(argument);
  }

 private:
  struct Entry {
    HandlerId id = 0;
    Handler handler;
  };
  using List = std::vector<Entry>;

  template <class Change>
  void Update(Change change) {
    std::shared_ptr<const List> current = list_.load();
    for (;;) {
      auto next = std::make_shared<List>(current ? *current : List{});
      change(*next);
      if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
    }
  }

  std::atomic<std::shared_ptr<const List>> list_;
  std::atomic<HandlerId> nextId_{0};
};

}  // namespace Popvale
