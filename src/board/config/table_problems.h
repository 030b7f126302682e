#pragma once
// The problems found in the configuration tables and the configuration record, each reported once.
//
// A problem is known by its table and its key: the row key or member name it is about, or "" for the table as a
// whole (missing resource, text that is not JSON, a column of the wrong type, a duplicate row key). The first
// report of a (table, key) pair writes its message as one engine::Log::Error line and keeps it; later reports of
// the same pair are silent. ResetTables (tables.h) and SetTableSource forget them all. Main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace Popvale {

struct TableProblem {
  std::string table;    // "Booster", "Const", ..., or "GameConfiguration" for the record
  std::string key;      // "90003", "maxHeath", ... or "" for the whole table
  std::string message;  // the log line
};

// Returns true when this is the first report of (table, key), which is then logged.
bool ReportTableProblem(std::string_view table, std::string_view key, std::string message);
// Every problem reported since the last reset, in the order they were first reported (for `validate`).
const std::vector<TableProblem>& ReportedTableProblems();
void ForgetTableProblems();

// `text` in double quotes for a message, with control characters written as \xNN so that text taken from a
// table can never split a log line.
std::string Quoted(std::string_view text);

}  // namespace Popvale
