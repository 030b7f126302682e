// Feeds arbitrary bytes to the level text reader. It must never crash, hang or trip a sanitizer, and a level it
// accepts must survive being written back and read again unchanged.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_checks.h"
#include "board/level_parser.h"
#include "platform/core/log.h"

namespace {

using fuzz::Check;

// Writes an accepted level's texts back, reads them again and compares what the board and the launcher would use.
void CheckRoundTrip(const Popvale::LevelJsonInfo& level) {
  Popvale::LevelJsonInfo written = level;
  Popvale::LevelJsonInfo::UpdateJsonExtObject(written);

  Popvale::LevelJsonInfo again;
  again.Rows = level.Rows;
  again.Columns = level.Columns;
  again.NumBubbles = level.NumBubbles;
  again.ExtObjectInfo = written.ExtObjectInfo;
  Check(again.ParseToLevelInfo().empty());

  Check(again.Tiles.size() == level.Tiles.size());
  for (size_t r = 0; r < level.Tiles.size(); ++r) {
    const auto& before = level.Tiles[r].Tiles;
    const auto& after = again.Tiles[r].Tiles;
    Check(before.size() == after.size());
    for (size_t c = 0; c < before.size(); ++c) {
      Check(Popvale::TileCode(before[c].get()) == Popvale::TileCode(after[c].get()));
    }
  }
  Check(again.CandidateList.size() == level.CandidateList.size());
  for (size_t i = 0; i < level.CandidateList.size(); ++i) {
    Check(Popvale::TileCode(level.CandidateList[i].get()) == Popvale::TileCode(again.CandidateList[i].get()));
  }
  Check(again.AvailableColors == level.AvailableColors);
  Check(again.Goals.size() == 1 && level.Goals.size() == 1);
  Check(again.Goals[0]->ToString() == level.Goals[0]->ToString());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Unknown cell codes warn on every input; the log is not what is being tested.
  fuzz::SilenceLogs();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Popvale::LevelLoadResult result = Popvale::ParseLevelText("Levels/L1", text);
  Check(result.ok() != !result.error.empty());
  if (result.ok()) {
    const Popvale::LevelJsonInfo& level = *result.level;
    // What the board builder relies on.
    Check(level.Rows >= 1 && level.Rows <= Popvale::kMaxLevelRows);
    Check(level.Columns >= Popvale::kMinLevelColumns && level.Columns <= Popvale::kMaxLevelColumns);
    Check(level.NumBubbles >= 1 && !level.AvailableColors.empty() && level.Goals.size() == 1 && level.Goals[0]);
    Check(level.Tiles.size() >= size_t(level.Rows));
    for (int32_t row = 0; row < level.Rows; ++row) {
      Check(level.Tiles[size_t(row)].Tiles.size() >= size_t(row % 2 == 0 ? level.Columns : level.Columns - 1));
    }
    CheckRoundTrip(level);
  }
  return 0;
}
