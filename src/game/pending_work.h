#pragma once
// The count of work a level still has running: every timed step of the rules, a scroll, a launcher refill and a
// swap takes a token when it starts and gives it back when it ends, however it ends (a killed sequence runs its
// final step, a stopped routine destroys its frame and with it a WorkToken). The phase machine leaves a
// resolution for aiming exactly when the count falls to zero, so no message to it can be lost: there is none.
//
// Listeners are told, in the order they were added, each time tokens are given back; IsIdle() then says whether
// that was the last one (the phase machine listens for that; the game screen for its busy flags clearing). A
// listener may take new tokens; the ones after it are still told and read the count as it is then.
//
// Tick ages the held tokens; one held longer than kStuckSeconds of game time is logged once as a warning naming
// its owner and what it waits for, so a stuck level names its cause. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Popvale {

class PendingWork {
 public:
  using Id = uint64_t;
  static constexpr Id kNoToken = 0;
  static constexpr float kStuckSeconds = 10.0f;

  PendingWork() = default;
  PendingWork(const PendingWork&) = delete;
  PendingWork& operator=(const PendingWork&) = delete;

  // A new token of `owner` (any address that names the owner, for GiveAll) for the step `what`, e.g.
  // "GameLogic: the explosions of a group".
  Id Take(const void* owner, std::string what);
  // Gives a token back; a token already given back (or kNoToken) does nothing, so a step may end twice.
  void Give(Id id);
  // Gives back every token of an owner whose steps were all cut short (it was disabled, say).
  void GiveAll(const void* owner);

  int Count() const { return int(held_.size()); }
  bool IsIdle() const { return held_.empty(); }
  // What is held, one "what" per token, oldest first (for failure messages).
  std::vector<std::string> Held() const;

  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  // Nobody is told any more (the level is being torn down and its listeners may be gone already).
  void ClearListeners() { listeners_.clear(); }

  void Tick(float deltaSeconds);

 private:
  struct Entry {
    Id id = kNoToken;
    const void* owner = nullptr;
    std::string what;
    float age = 0.0f;
    bool reported = false;
  };

  void AfterGive(size_t countBefore);

  std::vector<Entry> held_;
  std::vector<std::function<void()>> listeners_;
  Id nextId_ = 1;
};

// A token that gives itself back when it goes: for routines, whose frame (and so the token) is destroyed whether
// the routine ends or is stopped. Move-only; an empty one holds nothing.
class WorkToken {
 public:
  WorkToken() = default;
  WorkToken(PendingWork* work, const void* owner, std::string what)
      : work_(work), id_(work ? work->Take(owner, std::move(what)) : PendingWork::kNoToken) {}
  WorkToken(WorkToken&& other) noexcept : work_(other.work_), id_(other.id_) { other.work_ = nullptr; }
  WorkToken& operator=(WorkToken&& other) noexcept;
  WorkToken(const WorkToken&) = delete;
  WorkToken& operator=(const WorkToken&) = delete;
  ~WorkToken() { Release(); }

  void Release();

 private:
  PendingWork* work_ = nullptr;
  PendingWork::Id id_ = PendingWork::kNoToken;
};

}  // namespace Popvale
