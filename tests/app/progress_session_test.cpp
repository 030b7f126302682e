#include "app/progress_session.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "progression/preference_keys.h"
#include "support/scratch_dir.h"

namespace app {
namespace {

// The session's first frame wins level 1 for the first time, which pays 50 coins: on a full balance the balance
// stays full instead of wrapping round.
TEST(ProgressSessionTest, AWinOnAFullCoinBalanceKeepsItFull) {
  constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
  const Popvale::support::ScratchDir scratch;
  const std::string save = (scratch / "prefs.dat").string();
  {
    engine::PrefsStore store(save);
    store.SetInt(Popvale::prefs_keys::kNumCoins, kTop);
    ASSERT_TRUE(store.Save());
  }
  engine::LogCapture quiet;
  ProgressSession session(save, POPVALE_TEST_ASSETS);
  session.RunFrame();
  EXPECT_EQ(session.Snapshot().at("level_stars_1"), "i:1") << "the first frame must be the first win";
  EXPECT_EQ(session.Snapshot().at(std::string(Popvale::prefs_keys::kNumCoins)), "i:" + std::to_string(kTop));
}

}  // namespace
}  // namespace app
