/*
 * Supplies table texts from an assets folder or from memory, through one process-wide source.
 * Failures travel back as results with an error text for the table layer to report. Replacing the
 * source also resets the tables, since they keep what they loaded from the old one.
 */
#include "board/config/table_source.h"

#include "board/config/table_problems.h"
#include "board/config/tables.h"

namespace Popvale {

namespace {
std::shared_ptr<TableSource>& SourceSlot() {
  static std::shared_ptr<TableSource> source;
  return source;
}

engine::TextResource Missing(std::string error) {
  engine::TextResource result;
  result.error = std::move(error);
  return result;
}
}  // namespace

engine::TextResource ResourcesTableSource::LoadText(std::string_view name) {
  const std::string quoted = Quoted(name);
  // The name is checked first, so a refused one never reaches the folder lookup.
  if (const std::string problem = engine::Resources::NameProblem(name); !problem.empty()) {
    return Missing("resource name " + quoted + " refused: " + problem);
  }
  const engine::ResourceLookup lookup = resources_.Examine(name);
  if (lookup.missing) {
    engine::TextResource missing =
        Missing("no such resource " + quoted + " in assets folder " + Quoted(resources_.Root()));
    missing.missing = true;
    missing.reason = lookup.reason;
    return missing;
  }
  if (!lookup.found) {
    // A folder, a special file or a link that cannot be followed: the resource layer's own words.
    engine::TextResource result = Missing(lookup.error);
    result.path = lookup.path;
    result.reason = lookup.reason;
    return result;
  }
  // Reached only when the lookup found the resource.
  return resources_.LoadText(name);
}

engine::TextResource MemoryTableSource::LoadText(std::string_view name) {
  // Counted before the lookup, so failed reads count as well.
  ++totalReads_;
  ++reads_[std::string(name)];
  const auto found = texts_.find(name);
  if (found == texts_.end()) return Missing("no such resource " + Quoted(name) + " in memory");
  engine::TextResource result;
  result.ok = true;
  result.text = found->second;
  result.path = "memory:" + found->first;
  return result;
}

int MemoryTableSource::Reads(const std::string& name) const {
  // Uses find rather than the index operator, which would add an entry for a name never read.
  const auto found = reads_.find(name);
  return found != reads_.end() ? found->second : 0;
}

void SetTableSource(std::shared_ptr<TableSource> source) {
  // The new source goes in before the reset. A null one leaves the slot empty, and
  // CurrentTableSource then makes the default on the next read.
  SourceSlot() = std::move(source);
  ResetTables();
}

TableSource& CurrentTableSource() {
  std::shared_ptr<TableSource>& source = SourceSlot();
  if (!source) {
    // Kept in the slot, so later reads share it until another source is set.
    source = std::make_shared<ResourcesTableSource>(engine::Resources(engine::AssetsRootFromEnvironment(nullptr)));
  }
  return *source;
}

}  // namespace Popvale
