#pragma once
// The problem lines of one file ("<file>:<line>: …"), at most kMaxLines of them and then one line saying that
// more are left out, so no damaged file floods a log or a report. Every reader of the game's data files lists its
// problems through one of these.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ProblemLines {
 public:
  static constexpr int kMaxLines = 40;

  ProblemLines(std::string_view file, std::vector<std::string>& out);
  // "<file>:<line>: message".
  void Add(int line, const std::string& message);
  // "<file>: message", for a problem of the file as a whole; counted like the others.
  void AddForFile(const std::string& message);

 private:
  // Whether one more line may be listed; the first one past the limit says that more are left out.
  bool Room();

  std::string file_;
  std::vector<std::string>& out_;
  int count_ = 0;
};

}  // namespace engine
