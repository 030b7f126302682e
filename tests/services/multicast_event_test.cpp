// The answer events' handler lists, changed from other threads while the main thread raises.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "services/bridge/multicast_event.h"

namespace Popvale {
namespace {

TEST(MulticastEvent, HandlersChangeFromOtherThreadsWhileItRaises) {
  MulticastEvent<int> event;
  std::atomic<int> kept{0};
  event.Add([&](const int& value) { kept += value; });
  std::atomic<bool> stop{false};
  std::vector<std::thread> changers;
  for (int thread = 0; thread < 3; ++thread) {
    changers.emplace_back([&] {
      while (!stop) event.Remove(event.Add([](const int&) {}));
    });
  }
  for (int raise = 0; raise < 2000; ++raise) event.Raise(1);
  stop = true;
  for (std::thread& changer : changers) changer.join();
  EXPECT_EQ(kept, 2000);  // the handler that stayed heard every raise

  int calls = 0;
  const auto id = event.Add([&](const int&) { ++calls; });
  event.Raise(1);
  event.Remove(id);
  event.Raise(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(kept, 2002);
}

}  // namespace
}  // namespace Popvale
