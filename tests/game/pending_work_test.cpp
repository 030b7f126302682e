// The level's count of pending work: tokens, listeners, owners and the stuck-token warning.

#include "game/pending_work.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace Popvale {
namespace {

TEST(PendingWork, ListenersHearEveryGiveBackAndTheLastOneLeavesItIdle) {
  PendingWork work;
  std::vector<int> heard;  // the count each give-back left
  work.AddListener([&] { heard.push_back(work.Count()); });
  const int owner = 0;
  const PendingWork::Id first = work.Take(&owner, "first");
  const PendingWork::Id second = work.Take(&owner, "second");
  EXPECT_EQ(work.Count(), 2);
  EXPECT_EQ(work.Held(), (std::vector<std::string>{"first", "second"}));

  work.Give(second);
  work.Give(second);                 // given back already: nothing happens, nobody is told
  work.Give(PendingWork::kNoToken);  // no token: the same
  work.Give(first);
  EXPECT_EQ(heard, (std::vector<int>{1, 0}));
  EXPECT_TRUE(work.IsIdle());

  work.ClearListeners();
  work.Give(work.Take(&owner, "unheard"));
  EXPECT_EQ(heard.size(), 2u);
}

TEST(PendingWork, GiveAllReturnsOneOwnersTokensOnly) {
  PendingWork work;
  const int launcher = 0;
  const int rules = 0;
  work.Take(&launcher, "a refill");
  work.Take(&rules, "a drop");
  work.Take(&launcher, "a swap");
  work.GiveAll(&launcher);
  EXPECT_EQ(work.Held(), std::vector<std::string>{"a drop"});
}

TEST(PendingWork, ATokenObjectGivesItselfBackWhenItGoesAndOnlyOnce) {
  PendingWork work;
  const int owner = 0;
  {
    WorkToken token(&work, &owner, "a routine");
    EXPECT_EQ(work.Count(), 1);
    WorkToken moved = std::move(token);
    EXPECT_EQ(work.Count(), 1);
    WorkToken other(&work, &owner, "another");
    other = std::move(moved);  // `other` gives its own token back and takes over the routine's
    EXPECT_EQ(work.Held(), std::vector<std::string>{"a routine"});
  }
  EXPECT_TRUE(work.IsIdle());
  WorkToken none(nullptr, &owner, "no count");  // without a count it holds nothing
  none.Release();
}

TEST(PendingWork, ATokenHeldPastTheLimitIsNamedOnce) {
  PendingWork work;
  const int owner = 0;
  work.Take(&owner, "GameLogic: the drop of floating islands");
  engine::LogCapture log;
  work.Tick(PendingWork::kStuckSeconds - 0.5f);
  EXPECT_EQ(log.LineCount(), 0);
  work.Tick(1.0f);
  work.Tick(30.0f);
  EXPECT_EQ(log.Text(), "warning: the level still waits after 10 s for GameLogic: the drop of floating islands\n");
}

}  // namespace
}  // namespace Popvale
