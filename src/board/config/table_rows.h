#pragma once
// The row records of the configuration tables. Field names are the column names of the table texts, exactly and
// with case; a column missing from a row leaves its field at 0, "" or an empty list. Numeric columns are doubles.
// `row["gold"]` reads a column by name (a TableValue; nothing for an unknown name).

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/config/table_value.h"

namespace Popvale {

// A launcher booster on sale: `buy` is how many one purchase gives, `gold` its coin price.
struct Booster {
  double id = 0;
  std::string name;
  double order = 0;
  double unlock = 0;
  double give = 0;
  double buy = 0;
  double gold = 0;

  static std::span<const TableColumn<Booster>> Columns();
  TableValue operator[](std::string_view column) const { return ColumnValue(*this, column); }
};

// A named constant: `v` its number, `s` a text, `a` a list of texts.
struct Const {
  std::string constId;
  double v = 0;
  std::string s;
  std::vector<std::string> a;

  static std::span<const TableColumn<Const>> Columns();
  TableValue operator[](std::string_view column) const { return ColumnValue(*this, column); }
};

// One text of the booster shop in every language; the language name is the column name.
struct UnofficialMultisource {
  std::string name;
  std::string PackageName;
  std::string mz;
  std::string ChineseSimplified;
  std::string ChineseTraditional;
  std::string French;
  std::string German;
  std::string Portuguese;
  std::string Indonesian;
  std::string Russian;
  std::string English;
  std::string url;

  static std::span<const TableColumn<UnofficialMultisource>> Columns();
  TableValue operator[](std::string_view column) const { return ColumnValue(*this, column); }
};

struct BubbleColor {
  std::string id;
  std::string color;

  static std::span<const TableColumn<BubbleColor>> Columns();
  TableValue operator[](std::string_view column) const { return ColumnValue(*this, column); }
};

struct BubbleExt {
  std::string id;
  std::string name;
  std::string brushType;
  std::string goal;
  std::string hierarchy;
  std::string color;
  std::string matchImpact;
  std::string matchOn;
  std::string matchBeside;
  std::string matchFall;
  std::string matchBomb;
  double matchCount = 0;
  double cycle = 0;
  double space = 0;
  std::string IsMove;

  static std::span<const TableColumn<BubbleExt>> Columns();
  TableValue operator[](std::string_view column) const { return ColumnValue(*this, column); }
};

}  // namespace Popvale
