// Feeds arbitrary bytes to the configuration-table loader as the text of every table, and to the configuration
// record reader, through an in-memory source. Any crash, sanitizer report or broken invariant is a finding.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "fuzz_checks.h"
#include "board/config/game_configuration.h"
#include "board/config/table_source.h"
#include "board/config/tables.h"
#include "platform/core/log.h"

namespace {

using fuzz::Check;

// A damaged table holds nothing; a sound one files every row under its own key.
template <class Lib>
void Exercise() {
  Lib::Reset();
  const Lib& table = Lib::inst();
  Check(&table == &Lib::inst());
  if (!table.Ok()) {
    Check(table.array.empty());
    Check(!table.Problem().empty());
  }
  Check(Lib::Dict().size() == table.array.size());
  Check(Lib::search(-1) == nullptr);
  Check(Lib::search(int(table.array.size())) == nullptr);
  for (size_t i = 0; i < table.array.size() && i < 16; ++i) {
    const auto& row = table.array[i];
    for (const auto& column : std::remove_reference_t<decltype(row)>::Columns()) (void)row[column.name].ToText();
    Check(Lib::Dict().count(Popvale::RowKey(row)) == 1);
  }
  for (const auto& member : Lib::NamedMembers()) (void)Lib::search(member.name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SilenceLogs();

  const std::string text(reinterpret_cast<const char*>(data), size);
  auto source = std::make_shared<Popvale::MemoryTableSource>();
  for (const std::string_view name :
       {Popvale::BoosterLib::kName, Popvale::ConstLib::kName, Popvale::UnofficialMultisourceLib::kName,
        Popvale::BubbleColorLib::kName, Popvale::BubbleExtLib::kName}) {
    source->Set("ExcelData/" + std::string(name), text);
  }
  source->Set(std::string(Popvale::GameConfiguration::kResourceName), text);
  Popvale::SetTableSource(source);

  Exercise<Popvale::BoosterLib>();
  Exercise<Popvale::ConstLib>();
  Exercise<Popvale::UnofficialMultisourceLib>();
  Exercise<Popvale::BubbleColorLib>();
  Exercise<Popvale::BubbleExtLib>();

  const Popvale::GameConfiguration config = Popvale::GameConfiguration::Load();
  config.CheckTables();
  if (!config.Ok()) Check(!config.Problems().empty());

  Popvale::SetTableSource(nullptr);
  return 0;
}
