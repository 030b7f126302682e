/*
 * Keeps one process-wide list of reported problems, which also serves as the memory of what was
 * already logged.
 */
#include "board/config/table_problems.h"

#include "platform/core/log.h"

namespace Popvale {

namespace {
std::vector<TableProblem>& Problems() {
  static std::vector<TableProblem> problems;
  return problems;
}
}  // namespace

bool ReportTableProblem(std::string_view table, std::string_view key, std::string message) {
  std::vector<TableProblem>& problems = Problems();
  // Only table and key are compared, so a repeat with a different message is dropped too.
  for (const TableProblem& known : problems) {
    if (known.table == table && known.key == key) return false;
  }
  // Logged before the message is moved into the list.
  engine::Log::Error(message);
  problems.push_back({std::string(table), std::string(key), std::move(message)});
  return true;
}

const std::vector<TableProblem>& ReportedTableProblems() { return Problems(); }

void ForgetTableProblems() { Problems().clear(); }

std::string Quoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (const char c : text) {
    // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and pass for control
    // characters. A line feed, 0x0A, becomes \x0A.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

}  // namespace Popvale
