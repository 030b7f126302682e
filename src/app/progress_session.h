#pragma once
// A scripted session of play that writes through the progress store, for the crash test of the save:
//
//   popvale progress-session --save FILE [--assets DIR]
//
// (hidden: main() hands these arguments here before the ordinary command line). It opens the save, prints
// "ready" on its own line and then plays frames until it is killed: each frame buys a booster (or coins when
// short), wins a level (first wins and better replays store their stars), loses a life or refills, then runs
// one engine frame, which saves what changed. The wall clock is the frame number in seconds after a fixed start,
// so the state after frame N is the same whether the frames ran in one process or in several, killed and
// restarted from the save: a checker runs its own session in memory to frame N and compares every key.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine {
class Engine;
class PrefsStore;
class ManualWallClock;
}  // namespace engine

namespace Popvale {
class DataManager;
class CheckForFreeLives;
class CoinsSystem;
}  // namespace Popvale

namespace app {

inline constexpr const char* kProgressSessionCommand = "progress-session";
// The preference key holding the number of the last frame the session ran.
inline constexpr const char* kSessionFrameKey = "session_frame";

class ProgressSession {
 public:
  // An empty path keeps the store in memory. Continues from the frame stored in the save.
  ProgressSession(const std::string& savePath, const std::string& assetsDir);
  ~ProgressSession();
  ProgressSession(const ProgressSession&) = delete;
  ProgressSession& operator=(const ProgressSession&) = delete;

  int64_t Frame() const { return frame_; }
  // Plays the next frame (its scripted action and one engine frame, which saves).
  void RunFrame();
  // SnapshotOf the session's store.
  std::map<std::string, std::string> Snapshot() const;

 private:
  std::shared_ptr<engine::ManualWallClock> clock_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<Popvale::CoinsSystem> coins_;
  Popvale::DataManager* data_ = nullptr;
  Popvale::CheckForFreeLives* lives_ = nullptr;
  int64_t frame_ = 0;
};

// Every key of `store` with its value as text ("i:5", "f:<float bits>", "s:text").
std::map<std::string, std::string> SnapshotOf(const engine::PrefsStore& store);

// Runs the hidden command; `args` are the arguments after the command name. Returns the exit code.
int RunProgressSession(int argc, const char* const* argv);

}  // namespace app
