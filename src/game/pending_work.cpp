/*
 * Keeps held tokens in a vector in the order taken; giving back erases by id or by owner, then
 * tells the listeners. Tick only ages entries and logs, so a stuck token stays held. WorkToken
 * ties one id to a scope and returns it through Give.
 */
#include "game/pending_work.h"

#include <algorithm>

#include "platform/core/log.h"

namespace Popvale {

PendingWork::Id PendingWork::Take(const void* owner, std::string what) {
  // Ids count up from 1 and are not reused, so a late second Give cannot release a newer token.
  const Id id = nextId_++;
  held_.push_back(Entry{id, owner, std::move(what), 0.0f, false});
  return id;
}

void PendingWork::Give(Id id) {
  if (id == kNoToken) return;
  const size_t before = held_.size();
  held_.erase(std::remove_if(held_.begin(), held_.end(), [id](const Entry& held) { return held.id == id; }),
              held_.end());
  AfterGive(before);
}

void PendingWork::GiveAll(const void* owner) {
  const size_t before = held_.size();
  held_.erase(std::remove_if(held_.begin(), held_.end(), [owner](const Entry& held) { return held.owner == owner; }),
              held_.end());
  AfterGive(before);
}

void PendingWork::AfterGive(size_t countBefore) {
  // An unchanged size means nothing was given back; a GiveAll that removes three tokens tells each
  // listener once, not three times.
  if (countBefore == held_.size()) return;
  // A copy: a listener may add listeners while it is told.
  const std::vector<std::function<void()>> listeners = listeners_;
  for (const std::function<void()>& listener : listeners) listener();
}

std::vector<std::string> PendingWork::Held() const {
  std::vector<std::string> what;
  what.reserve(held_.size());
  for (const Entry& held : held_) what.push_back(held.what);
  return what;
}

void PendingWork::Tick(float deltaSeconds) {
  for (Entry& held : held_) {
    held.age += deltaSeconds;
    if (held.reported || held.age < kStuckSeconds) continue;
    held.reported = true;
    engine::Log::Warning("the level still waits after " + std::to_string(int(kStuckSeconds)) + " s for " + held.what);
  }
}

WorkToken& WorkToken::operator=(WorkToken&& other) noexcept {
  if (this != &other) {
    Release();
    work_ = other.work_;
    id_ = other.id_;
    other.work_ = nullptr;
  }
  return *this;
}

void WorkToken::Release() {
  if (work_) work_->Give(id_);
  // A null work_ alone marks the token empty; id_ keeps its old value.
  work_ = nullptr;
}

}  // namespace Popvale
