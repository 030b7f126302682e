#pragma once
// The configuration tables shipped under "ExcelData/". See table_lib.h for how they load and fail, and
// table_rows.h for their columns.
//
//   BoosterLib::Dict().find("90003")           // the rainbow bubble's row ("90001" circle bomb, "90002" horizontal
//                                              // bomb, "90003" rainbow bubble, "90004" missile)
//   ConstLib::search("maxHeath")               // a named member, nullptr when the text did not fill it
//   (*UnofficialMultisourceLib::search(2))["English"].Text()  // a row by position, a column by language name

#include <optional>
#include <span>
#include <string_view>

#include "board/config/table_lib.h"
#include "board/config/table_rows.h"

namespace Popvale {

class BoosterLib : public Table<BoosterLib, Booster> {
 public:
  static constexpr std::string_view kName = "Booster";
};

class ConstLib : public Table<ConstLib, Const> {
 public:
  static constexpr std::string_view kName = "Const";

  // Filled only from the object form of the Const text; empty when the text has no such key.
  std::optional<Const> initialGold;
  std::optional<Const> maxGold;
  std::optional<Const> initialHeath;
  std::optional<Const> maxHeath;
  std::optional<Const> limitHeath;
  std::optional<Const> consumeHeath;
  std::optional<Const> recoverHeath;
  std::optional<Const> recoverHeathTime;
  std::optional<Const> maxUnlimitedHeath;
  std::optional<Const> maxShowProps;
  std::optional<Const> maxHaveProps;
  std::optional<Const> maxUnlimitedProps;
  std::optional<Const> levelTypeClear;
  std::optional<Const> levelTypeCollect;
  std::optional<Const> levelTypeBouns;
  std::optional<Const> levelDifficultyGeneral;
  std::optional<Const> levelDifficultyHard;
  std::optional<Const> FreeGold;
  std::optional<Const> RevivalGold;

  static std::span<const NamedMember<ConstLib, Const>> NamedMembers();
};

class UnofficialMultisourceLib : public Table<UnofficialMultisourceLib, UnofficialMultisource> {
 public:
  static constexpr std::string_view kName = "UnofficialMultisource";
};

class BubbleColorLib : public Table<BubbleColorLib, BubbleColor> {
 public:
  static constexpr std::string_view kName = "BubbleColor";
};

class BubbleExtLib : public Table<BubbleExtLib, BubbleExt> {
 public:
  static constexpr std::string_view kName = "BubbleExt";
};

// The tables are loaded in table_lib.cpp; these are the only ones.
extern template class Table<BoosterLib, Booster>;
extern template class Table<ConstLib, Const>;
extern template class Table<UnofficialMultisourceLib, UnofficialMultisource>;
extern template class Table<BubbleColorLib, BubbleColor>;
extern template class Table<BubbleExtLib, BubbleExt>;

// Drops every table instance and dictionary and forgets every reported table problem, so the next use reads the
// tables again. SetTableSource calls it; tests call it between cases.
void ResetTables();

}  // namespace Popvale
