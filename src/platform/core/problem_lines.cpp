/*
 * Puts the file's name before each problem and appends it to the caller's list, which is held by
 * reference and must outlive this object.
 */
#include "platform/core/problem_lines.h"

namespace engine {

ProblemLines::ProblemLines(std::string_view file, std::vector<std::string>& out) : file_(file), out_(out) {}

bool ProblemLines::Room() {
  ++count_;
  if (count_ <= kMaxLines) return true;
  // Equality makes problem 41 add the notice once; later ones add nothing.
  if (count_ == kMaxLines + 1) out_.push_back(file_ + ": more problems, not listed");
  return false;
}

void ProblemLines::Add(int line, const std::string& message) {
  if (Room()) out_.push_back(file_ + ":" + std::to_string(line) + ": " + message);
}

void ProblemLines::AddForFile(const std::string& message) {
  if (Room()) out_.push_back(file_ + ": " + message);
}

}  // namespace engine
