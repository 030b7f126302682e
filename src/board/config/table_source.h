#pragma once
// Where the configuration tables and the configuration record get their texts from.
//
// The game sets one source at start-up, before anything reads a table:
//
//   Popvale::SetTableSource(std::make_shared<Popvale::ResourcesTableSource>(engine.GetResources()));
//
// Until a source is set, the first read makes a ResourcesTableSource on the assets folder the environment names
// (POPVALE_ASSETS, else "assets" in the working directory). Setting a source drops every table loaded so far and
// forgets the problems already reported (see ResetTables in tables.h), so the next read goes through the new source;
// tests set a MemoryTableSource the same way. Everything here runs on the main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/resources/resources.h"

namespace Popvale {

class TableSource {
 public:
  virtual ~TableSource() = default;
  // The named text ("ExcelData/Booster", "GameConfiguration"). A source never logs: on failure it returns
  // ok = false with `error` saying what went wrong, and the table layer writes the one log line.
  virtual engine::TextResource LoadText(std::string_view name) = 0;
};

// Reads from an assets folder. Keeps its own copy of the resources object (it is only a root path), so it does
// not depend on the lifetime of the engine that handed it over.
class ResourcesTableSource final : public TableSource {
 public:
  explicit ResourcesTableSource(engine::Resources resources) : resources_(std::move(resources)) {}
  // A missing or refused name, a folder, a special file or a link that cannot be followed is answered here, with
  // the resource layer's reason and without touching its log; a file that exists but cannot be read is also
  // logged by the resource layer itself.
  engine::TextResource LoadText(std::string_view name) override;

 private:
  engine::Resources resources_;
};

// Texts held in memory, for tests, tools and fuzzing. Counts every read, found or not.
class MemoryTableSource final : public TableSource {
 public:
  void Set(std::string name, std::string text) { texts_[std::move(name)] = std::move(text); }
  void Remove(const std::string& name) { texts_.erase(name); }
  engine::TextResource LoadText(std::string_view name) override;

  int Reads(const std::string& name) const;
  int TotalReads() const { return totalReads_; }

 private:
  std::map<std::string, std::string, std::less<>> texts_;
  std::map<std::string, int, std::less<>> reads_;
  int totalReads_ = 0;
};

// Installs the source every later table and record read goes through, and resets the loaded tables.
// A null source goes back to the environment's assets folder.
void SetTableSource(std::shared_ptr<TableSource> source);
TableSource& CurrentTableSource();

}  // namespace Popvale
