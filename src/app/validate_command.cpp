#include "app/validate_command.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <system_error>

#include "app/validate_skeletons.h"
#include "app/validate_packages.h"
#include "app/validate_strings.h"
#include "board/board_builder.h"
#include "board/board_templates.h"
#include "board/bubble_factory.h"
#include "board/config/game_configuration.h"
#include "board/config/table_checks.h"
#include "board/config/table_problems.h"
#include "board/config/table_source.h"
#include "board/config/tables.h"
#include "board/file_utils.h"
#include "board/level.h"
#include "board/level_checks.h"
#include "board/level_info.h"
#include "platform/core/log.h"
#include "platform/core/problem_lines.h"
#include "platform/core/stop_request.h"
#include "platform/engine/engine.h"
#include "platform/resources/resources.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_string_table.h"

namespace app {

namespace {

namespace fs = std::filesystem;
using Popvale::LevelJsonInfo;

// The number of a level file name "L<digits>.json" without leading zeros, or -1.
int LevelNumberOf(const std::string& fileName) {
  constexpr std::string_view kSuffix = ".json";
  // The shortest name that passes is seven characters long, such as "L1.json".
  if (fileName.size() < 2 + kSuffix.size() || fileName[0] != 'L') return -1;
  if (fileName.compare(fileName.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) return -1;
  // Drops the "L" and the suffix: "L12.json" has 8 characters, so 8 - 1 - 5 = 2 are kept, "12".
  const std::string digits = fileName.substr(1, fileName.size() - 1 - kSuffix.size());
  // Refusing a leading zero gives each level number a single spelling, and rules out level 0. At
  // most six digits keep std::stoi below within the range of int.
  if (digits.empty() || digits.size() > 6 || digits[0] == '0') return -1;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
  return std::stoi(digits);
}

// Turns what the game logged while reading one file into that file's problem lines; `resource` is the file's
// resource name, which the readers put in front of their own lines.
void TakeLoggedProblems(const engine::LogCapture& capture, const std::string& file, std::vector<std::string>& problems,
                        const std::string& resource = "") {
  constexpr std::string_view kUnknownCode = "createTileInfoFailed:";
  size_t start = 0;
  const std::string& text = capture.Text();
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack its newline; `start` then moves past the end of the text and the loop
    // stops.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // Both prefixes are tried in this order, so "error: warning: x" loses both while "warning:
    // error: x" keeps its "error: ".
    for (const char* prefix : {"error: ", "warning: "}) {
      if (line.rfind(prefix, 0) == 0) line.erase(0, std::char_traits<char>::length(prefix));
    }
    // Comes after the severity is removed, because the resource name is looked for only at the
    // very start of the line. Without it a level's line would name its file and then its resource.
    if (!resource.empty() && line.rfind(resource + ": ", 0) == 0) line.erase(0, resource.size() + 2);
    if (line.rfind(kUnknownCode, 0) == 0) {
      // "createTileInfoFailed:88: 29499 unknown cell codes, first at ..." (a board's codes, one line) keeps what
      // follows the first code; a lone "createTileInfoFailed:88" (one decoded code) is said in words.
      const size_t summary = line.find(": ", kUnknownCode.size());
      line = summary != std::string::npos
                 ? line.substr(summary + 2)
                 : "unknown cell code " + line.substr(kUnknownCode.size()) + " (the cell is left empty)";
    }
    // A blank line, or one that held nothing but prefixes, adds no problem.
    if (!line.empty()) problems.push_back(file + ": " + line);
  }
}

// Collectables a goal asks for must be on the board.
void CheckGoalsCanBeMet(const LevelJsonInfo& level, const Popvale::Level& board, const std::string& file,
                        std::vector<std::string>& problems) {
  std::map<Popvale::CollectableBubbleType, int> onBoard;
  // Counts only rows that both the built board and the parsed level have, since the tiles are read
  // from the level and the row limit from the board.
  for (int row = 0; row < board.Rows && row < int(level.Tiles.size()); ++row) {
    for (const auto& tile : level.Tiles[size_t(row)].Tiles) {
      if (const auto* collectable = dynamic_cast<const Popvale::CollectableTileInfo*>(tile.get())) {
        ++onBoard[collectable->Type];
      }
    }
  }
  for (const auto& goal : level.Goals) {
    const auto* collect = dynamic_cast<const Popvale::CollectCollectablesGoal*>(goal.get());
    // Indexing the map adds a missing type with a count of 0, so a goal of 3 with none on the
    // board compares 0 < 3 and is reported as "holds 0".
    if (collect && onBoard[collect->Type] < collect->Amount) {
      problems.push_back(file + ": the goal \"" + collect->ToString() + "\" cannot be met: the board holds " +
                         std::to_string(onBoard[collect->Type]) + " " + std::string(Popvale::ToString(collect->Type)));
    }
  }
}

void ValidateLevel(const engine::Resources& resources, int number, const std::string& file, ValidationReport& report) {
  // Must exist before the level is loaded, so that the reader's lines are caught; it stays in
  // place while the board is built, whose lines belong to this file as well.
  engine::LogCapture capture;
  std::vector<std::string> problems;
  const Popvale::LevelLoadResult loaded = Popvale::FileUtils::LoadLevelFromJson(resources, number);
  const std::string resource = Popvale::FileUtils::LevelResourceName(number);
  if (!loaded.ok()) {
    TakeLoggedProblems(capture, file, report.problems, resource);
    // The loader's own error is used only when nothing was logged; otherwise one failure could be
    // listed twice.
    if (capture.LineCount() == 0) {
      // The reader's problem names the resource ("Levels/L3: ..."); the line names the file instead.
      const std::string prefix = resource + ": ";
      const bool named = loaded.error.rfind(prefix, 0) == 0;
      report.problems.push_back(file + ": " + (named ? loaded.error.substr(prefix.size()) : loaded.error));
    }
    return;
  }
  // Refers into `loaded`, which therefore has to live until the end of the function.
  LevelJsonInfo& level = *loaded.level;
  if (level.Number != number) {
    problems.push_back(file + ": \"Number\" is " + std::to_string(level.Number) + " in the file of level " +
                       std::to_string(number));
  }

  // A fresh headless engine per level: its own pools, preferences in memory, a seeded random source.
  engine::Engine engine;
  engine::GameObject* factoryObject = engine.GetWorld().CreateObject("BubbleFactory");
  Popvale::BubbleFactory* factory = factoryObject->AddComponent<Popvale::BubbleFactory>();
  // The pool comes from this level's own world and is given to the factory before BuildBoard
  // receives it.
  factory->BubblePool = Popvale::BuildBoardPools(engine.GetWorld()).bubblePool;
  for (const std::string& problem : Popvale::LevelContentProblems(level)) problems.push_back(file + ": " + problem);
  Popvale::BuiltBoard board = Popvale::BuildBoard(*factory, level);
  for (const std::string& problem : board.problems) problems.push_back(file + ": " + problem);
  // Without a board there is nothing to count; the problems of the failed build are already in the
  // list.
  if (board.level) CheckGoalsCanBeMet(level, *board.level, file, problems);

  // The captured lines go into the report first and the findings held in `problems` follow, so a
  // level's lines come in the same order whichever check found them.
  TakeLoggedProblems(capture, file, report.problems, resource);
  report.problems.insert(report.problems.end(), problems.begin(), problems.end());
}

void ValidateLevels(const fs::path& assets, const engine::Resources& resources, ValidationReport& report) {
  const fs::path folder = assets / "Levels";
  std::error_code error;
  // The error_code overload makes a missing or unreadable folder return false here instead of
  // throwing.
  if (!fs::is_directory(folder, error)) {
    report.problems.push_back("Levels: no levels folder in " + assets.string());
    return;
  }
  // A directory is listed in no particular order; the map sorts by number, which the search for
  // gaps below relies on.
  std::map<int, std::string> levels;
  // A failing increment sets `error` and ends the loop. The levels found up to then are still
  // checked, and the failure gets its own line after the loop.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    const int number = LevelNumberOf(name);
    if (number < 0) {
      report.problems.push_back("Levels/" + name + ": not a level text name (expected L<number>.json)");
      continue;
    }
    levels[number] = "Levels/" + name;
  }
  if (error) report.problems.push_back("Levels: cannot list the folder: " + error.message());
  if (levels.empty()) report.problems.push_back("Levels: no level texts");
  int expected = 1;
  for (const auto& [number, file] : levels) {
    // With files 1, 2 and 5, `expected` is 3 on reaching 5, so 3 and 4 are reported as missing and
    // `expected` moves on to 6.
    for (; expected < number; ++expected) {
      report.problems.push_back("Levels/L" + std::to_string(expected) + ".json: missing (levels run from 1 to " +
                                std::to_string(levels.rbegin()->first) + ")");
    }
    expected = number + 1;
    ValidateLevel(resources, number, file, report);
    ++report.levelsChecked;
  }
}

std::string FileOfTable(std::string_view table) {
  return table == Popvale::GameConfiguration::kResourceName ? "GameConfiguration.json"
                                                            : "ExcelData/" + std::string(table) + ".json";
}

// The table problems reported since `first` (table_problems.h), each under the file of its table; true when any.
bool TakeReportedProblems(size_t first, ValidationReport& report) {
  // The list is shared by the table checks and is not emptied here. If `first` is 4 and the list
  // now holds 6 entries, those at 4 and 5 are taken.
  const std::vector<Popvale::TableProblem>& reported = Popvale::ReportedTableProblems();
  for (size_t i = first; i < reported.size(); ++i) {
    report.problems.push_back(FileOfTable(reported[i].table) + ": " + reported[i].message);
  }
  return reported.size() > first;
}

// One table: what its loader reported, then what its contents lack. Anything else logged while reading it (a
// resource that could not be read) is a problem of its file too.
template <class Lib>
void CheckTable(ValidationReport& report) {
  engine::LogCapture capture;
  const size_t first = Popvale::ReportedTableProblems().size();
  // Called for its effect alone. The list's length has to be read before this, or the loader's
  // reports would fall outside the part that is taken.
  Lib::inst();
  const std::string file = FileOfTable(Lib::kName);
  bool any = TakeReportedProblems(first, report);
  for (const std::string& problem : Popvale::TableContentProblems(Lib::kName)) {
    report.problems.push_back(file + ": " + problem);
    any = true;
  }
  // The captured log is a fallback for when neither source above gave a line, so a problem that is
  // both reported and logged shows up once.
  if (!any) TakeLoggedProblems(capture, file, report.problems);
  ++report.tablesChecked;
}

void CheckConfigurationRecord(ValidationReport& report) {
  engine::LogCapture capture;
  const size_t first = Popvale::ReportedTableProblems().size();
  const Popvale::GameConfiguration configuration = Popvale::GameConfiguration::Load();
  // Runs before the reports are taken, so what it adds is included. Each report goes under the
  // file of the table it names, which need not be the record's own.
  configuration.CheckTables();
  const std::string file = FileOfTable(Popvale::GameConfiguration::kResourceName);
  bool any = TakeReportedProblems(first, report);
  // The record's own warning about unknown keys is one of these lines, under the record's file.
  for (const std::string& problem : configuration.ContentProblems()) {
    report.problems.push_back(file + ": " + problem);
    any = true;
  }
  if (!any) TakeLoggedProblems(capture, file, report.problems);
  ++report.tablesChecked;
}

void ValidateTables(const engine::Resources& resources, ValidationReport& report) {
  // Installed before the first inst() below, so that the loaders read from the folder being
  // checked.
  Popvale::SetTableSource(std::make_shared<Popvale::ResourcesTableSource>(resources));
  CheckTable<Popvale::BoosterLib>(report);
  CheckTable<Popvale::ConstLib>(report);
  CheckTable<Popvale::UnofficialMultisourceLib>(report);
  CheckTable<Popvale::BubbleColorLib>(report);
  CheckTable<Popvale::BubbleExtLib>(report);
  CheckConfigurationRecord(report);
  // Matches the SetTableSource above: the source was made from `resources`, which belongs to the
  // caller.
  Popvale::ResetTables();
}

// Keeps the first kMaxLines lines of each file (the text before a line's first ':') and one line saying that the
// file has more, as the readers do for their own lines, so one damaged file cannot flood the report.
void CapLinesPerFile(std::vector<std::string>& problems) {
  constexpr size_t kMaxLines = engine::ProblemLines::kMaxLines;
  const std::string kMore = ": more problems, not listed";
  std::map<std::string, size_t, std::less<>> counts;
  std::vector<std::string> kept;
  for (std::string& line : problems) {
    const std::string file = line.substr(0, line.find(':'));
    size_t& count = counts[file];
    ++count;
    if (count <= kMaxLines) {
      kept.push_back(std::move(line));
    } else if (count == kMaxLines + 1) {
      kept.push_back(file + kMore);
    }
  }
  problems = std::move(kept);
}

}  // namespace

ValidationReport ValidateAssets(const std::string& assetsDir) {
  ValidationReport report;
  try {
    const fs::path assets(assetsDir);
    std::error_code error;
    if (!fs::is_directory(assets, error)) {
      report.problems.push_back(assetsDir + ": not an assets folder");
      return report;
    }
    const engine::Resources resources(assetsDir);
    ValidateLevels(assets, resources, report);
    ValidateTables(resources, report);
    report.skeletonsChecked = ValidateSkeletons(assetsDir, resources, report.problems);
    report.packagesChecked = ValidatePackages(resources, report.problems);
    report.stringTablesChecked = ValidateStrings(resources, report.problems);
    CapLinesPerFile(report.problems);
  } catch (const std::exception& failure) {
    // The readers report problems as results; this is the last guard of a tool that must never crash.
    report.problems.push_back(assetsDir + ": validation stopped: " + failure.what());
  }
  return report;
}

int RunValidate(const std::string& assetsDir) {
  const ValidationReport report = ValidateAssets(assetsDir);
  // Stopped by SIGTERM or SIGINT: neither "all well" nor a list of problems is the whole answer.
  if (engine::StopRequested()) return 1;
  for (const std::string& problem : report.problems) std::printf("%s\n", problem.c_str());
  if (report.ok()) {
    std::printf("validate: %d levels, %d tables, %d UI packages, %d string tables and %d skeletons in %s, all well\n",
                report.levelsChecked, report.tablesChecked, report.packagesChecked, report.stringTablesChecked,
                report.skeletonsChecked, assetsDir.c_str());
    return 0;
  }
  std::printf("validate: %zu problem%s in %s\n", report.problems.size(), report.problems.size() == 1 ? "" : "s",
              assetsDir.c_str());
  return 1;
}

}  // namespace app
