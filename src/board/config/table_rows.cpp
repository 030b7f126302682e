/*
 * Ties each column name in the table texts to the field it fills. The loader writes rows through
 * these lists, while the indexers and RowKey read through them. The first entry of each list
 * supplies the row key, so moving it changes how rows are filed and which count as duplicates.
 */
#include "board/config/table_rows.h"

#include <array>

namespace Popvale {

std::span<const TableColumn<Booster>> Booster::Columns() {
  // Static because the returned span only points at the array. The count must match the entries: a
  // larger one would leave trailing columns with an empty name and a null field pointer.
  static const std::array<TableColumn<Booster>, 7> columns = {{
      {"id", &Booster::id},
      {"name", &Booster::name},
      {"order", &Booster::order},
      {"unlock", &Booster::unlock},
      {"give", &Booster::give},
      {"buy", &Booster::buy},
      {"gold", &Booster::gold},
  }};
  return columns;
}

// `a` is the one list column in these records; its JSON value must be an array of strings.
std::span<const TableColumn<Const>> Const::Columns() {
  static const std::array<TableColumn<Const>, 4> columns = {{
      {"constId", &Const::constId},
      {"v", &Const::v},
      {"s", &Const::s},
      {"a", &Const::a},
  }};
  return columns;
}

std::span<const TableColumn<UnofficialMultisource>> UnofficialMultisource::Columns() {
  using Row = UnofficialMultisource;
  static const std::array<TableColumn<Row>, 12> columns = {{
      {"name", &Row::name},
      {"PackageName", &Row::PackageName},
      {"mz", &Row::mz},
      {"ChineseSimplified", &Row::ChineseSimplified},
      {"ChineseTraditional", &Row::ChineseTraditional},
      {"French", &Row::French},
      {"German", &Row::German},
      {"Portuguese", &Row::Portuguese},
      {"Indonesian", &Row::Indonesian},
      {"Russian", &Row::Russian},
      {"English", &Row::English},
      {"url", &Row::url},
  }};
  return columns;
}

// The id is a text here, unlike Booster's: 3 in the JSON damages the table, "3" does not.
std::span<const TableColumn<BubbleColor>> BubbleColor::Columns() {
  static const std::array<TableColumn<BubbleColor>, 2> columns = {{
      {"id", &BubbleColor::id},
      {"color", &BubbleColor::color},
  }};
  return columns;
}

// Just matchCount, cycle and space are numbers. The rest are texts, so IsMove given as a JSON true
// is a fault.
std::span<const TableColumn<BubbleExt>> BubbleExt::Columns() {
  using Row = BubbleExt;
  static const std::array<TableColumn<Row>, 15> columns = {{
      {"id", &Row::id},
      {"name", &Row::name},
      {"brushType", &Row::brushType},
      {"goal", &Row::goal},
      {"hierarchy", &Row::hierarchy},
      {"color", &Row::color},
      {"matchImpact", &Row::matchImpact},
      {"matchOn", &Row::matchOn},
      {"matchBeside", &Row::matchBeside},
      {"matchFall", &Row::matchFall},
      {"matchBomb", &Row::matchBomb},
      {"matchCount", &Row::matchCount},
      {"cycle", &Row::cycle},
      {"space", &Row::space},
      {"IsMove", &Row::IsMove},
  }};
  return columns;
}

}  // namespace Popvale
