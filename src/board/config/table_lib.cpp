/*
 * Loads configuration tables from JSON text and keeps one instance and one dictionary for each
 * table class. A load runs in stages: fromJson takes a text from the current source,
 * ParseTableText turns it into a document, and MapDocument fills rows and named members through
 * ReadRow. Problems gather in a Faults list on the way, and fromJson throws the half-filled object
 * away if there are any. inst() and Dict() fill function-local static slots on first use, both
 * search overloads read through inst(), and Reset empties the slots so that the next use loads
 * again.
 */
#include "board/config/table_lib.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/config/table_problems.h"
#include "board/config/table_source.h"
#include "board/config/tables.h"

namespace Popvale {

namespace {

using Json = nlohmann::json;

// Collects what is wrong with a table text; the first problem leads the log line.
struct Faults {
  // Kept in the order found. Summary reads the front entry, so it needs at least one fault: call
  // it only after Any() returned true. Three faults give the first one's text plus " (and 2 more
  // problems)".
  std::vector<std::string> list;
  void Add(std::string fault) { list.push_back(std::move(fault)); }
  bool Any() const { return !list.empty(); }
  std::string Summary() const {
    std::string summary = list.front();
    if (list.size() > 1) summary += " (and " + std::to_string(list.size() - 1) + " more problems)";
    return summary;
  }
};

// "a number", "a text", ... for messages, in the table's own words rather than JSON's.
std::string KindOf(const Json& value) {
  switch (value.type()) {
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "a list";
    case Json::value_t::string: return "a text";
    case Json::value_t::boolean: return "true or false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    default: return "null";
  }
}

// Merges several lambdas into one callable, so that std::visit picks the branch by the type of the
// member pointer. A field type added to TableColumn's variant without a matching lambda in ReadRow
// does not compile.
template <class... Visitors>
struct Overloaded : Visitors... {
  using Visitors::operator()...;
};
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

// Fills `row` from one row object. `where` names the row in messages ("row 2", "member \"maxHeath\"").
template <class Row>
void ReadRow(const Json& object, Row& row, const std::string& where, Faults& faults) {
  // A fault never stops the remaining columns, so one load gathers the problems of the whole row.
  // The row may therefore end up partly filled, which is harmless only because fromJson discards
  // the table when any fault was added.
  if (!object.is_object()) {
    faults.Add(where + " must be an object, not " + KindOf(object));
    return;
  }
  // Walks the record's columns rather than the object's keys, which is why unknown keys go
  // unnoticed.
  for (const TableColumn<Row>& column : Row::Columns()) {
    const auto found = object.find(std::string(column.name));
    if (found == object.end() || found->is_null()) continue;
    const Json& value = *found;
    const std::string wrong = where + ", column " + Quoted(column.name) + " must be ";
    std::visit(Overloaded{
                   [&](double Row::*field) {
                     if (value.is_number()) {
                       row.*field = value.get<double>();
                     } else {
                       faults.Add(wrong + "a number, not " + KindOf(value));
                     }
                   },
                   [&](std::string Row::*field) {
                     if (value.is_string()) {
                       row.*field = value.get<std::string>();
                     } else {
                       faults.Add(wrong + "a text, not " + KindOf(value));
                     }
                   },
                   [&](std::vector<std::string> Row::*field) {
                     if (!value.is_array()) {
                       faults.Add(wrong + "a list of texts, not " + KindOf(value));
                       return;
                     }
                     // Collected aside and moved into the field only when every entry proved to be
                     // a text, so a bad list leaves the field empty. The returns above leave just
                     // this lambda; the next column is still read.
                     std::vector<std::string> texts;
                     for (const Json& entry : value) {
                       if (!entry.is_string()) {
                         faults.Add(wrong + "a list of texts, but holds " + KindOf(entry));
                         return;
                       }
                       texts.push_back(entry.get<std::string>());
                     }
                     row.*field = std::move(texts);
                   },
               },
               column.field);
  }
}

// Where the JSON value of a text starts: after a UTF-8 byte-order mark and JSON whitespace.
size_t FirstValueByte(const std::string& text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Searching backwards from position 0 can only match at the very start, so this is a "starts
  // with" test. For a mark followed by "\n[", start is 3 and the result is 4; a text of nothing
  // but blanks gives its size.
  const size_t start = text.rfind(kByteOrderMark, 0) == 0 ? kByteOrderMark.size() : 0;
  const size_t first = text.find_first_not_of(" \t\n\r", start);
  return first == std::string::npos ? text.size() : first;
}

// Parses the text as the loader reads it; false with a message when it is not JSON at all.
bool ParseTableText(const std::string& text, Json& document, std::string& error) {
  const size_t first = FirstValueByte(text);
  // The size test comes first because an empty or blank text has no byte at `first`. Such a text
  // goes to the parser unchanged and fails there as invalid JSON.
  const bool arrayForm = first < text.size() && text[first] == '[';
  try {
    // The array form is cut at its bracket, since a byte-order mark would be invalid in the middle
    // of the wrapped text. Positions in the parser's message then count the 11 characters put in
    // front, which the "read as a list of rows" note below hints at.
    document = Json::parse(arrayForm ? "{ \"array\": " + text.substr(first) + "}" : text);
  } catch (const Json::exception& failure) {
    error = std::string("is not valid JSON") + (arrayForm ? " (read as a list of rows)" : "") + ": " + failure.what();
    return false;
  }
  return true;
}

// Fills rows first, then named members, then compares row keys, adding faults without stopping. A
// missing or null "array" is no fault and gives a table with no rows.
template <class Lib, class Row>
void MapDocument(const Json& document, Lib& table, Faults& faults) {
  if (!document.is_object()) {
    faults.Add("must be a list of rows or an object with the key \"array\", not " + KindOf(document));
    return;
  }
  if (const auto rows = document.find("array"); rows != document.end() && !rows->is_null()) {
    if (!rows->is_array()) {
      faults.Add("\"array\" must be a list of rows, not " + KindOf(*rows));
    } else {
      table.array.reserve(rows->size());
      for (const Json& object : *rows) {
        Row row;
        // Rows are numbered from 0, the same position search(int) takes. A row with faults is
        // still appended, so the numbers of later rows stay in step with the text.
        ReadRow(object, row, "row " + std::to_string(table.array.size()), faults);
        table.array.push_back(std::move(row));
      }
    }
  }
  for (const NamedMember<Lib, Row>& member : Lib::NamedMembers()) {
    const auto found = document.find(std::string(member.name));
    if (found == document.end() || found->is_null()) continue;
    Row row;
    ReadRow(*found, row, "member " + Quoted(member.name), faults);
    // Set even when the object had no known columns: {} gives a member that is present with
    // default fields, unlike a missing or null key.
    table.*member.field = std::move(row);
  }
  std::map<std::string, size_t, std::less<>> firstRowOfKey;
  for (size_t i = 0; i < table.array.size(); ++i) {
    // try_emplace keeps the first index, so each repeat is reported against the first row: one key
    // in rows 1, 4 and 6 gives "rows 1 and 4" and "rows 1 and 6". Keys are compared in text form,
    // and rows lacking the key column share its default, "0" or "".
    const auto [first, added] = firstRowOfKey.try_emplace(RowKey(table.array[i]), i);
    if (!added) {
      faults.Add("duplicate row key " + Quoted(first->first) + " (rows " + std::to_string(first->second) + " and " +
                 std::to_string(i) + ")");
    }
  }
}

// The static inside a template gives each table class a slot of its own; the returned reference
// lets inst() fill it and Reset() empty it.
template <class Lib>
std::unique_ptr<Lib>& InstanceSlot() {
  static std::unique_ptr<Lib> instance;
  return instance;
}

template <class Lib, class Row>
std::unique_ptr<std::map<std::string, Row, std::less<>>>& DictSlot() {
  static std::unique_ptr<std::map<std::string, Row, std::less<>>> dict;
  return dict;
}

}  // namespace

template <class Lib, class Row>
Lib Table<Lib, Row>::fromJson(std::string_view name) {
  Lib table;
  // The same object seen as its base, so this reference stays valid when `table` is assigned
  // below.
  Table& base = table;
  base.name_ = std::string(name);
  const std::string resource = "ExcelData/" + std::string(name);
  const engine::TextResource text = CurrentTableSource().LoadText(resource);

  // Empty means success so far. Each stage words its message to follow the table name, as in:
  // table "Booster" (ExcelData/Booster) cannot be loaded: ...
  std::string problem;
  if (!text.ok) {
    problem = "cannot be loaded: " + text.error;
  } else {
    Json document;
    if (ParseTableText(text.text, document, problem)) {
      Faults faults;
      MapDocument<Lib, Row>(document, table, faults);
      if (faults.Any()) problem = "is damaged and loads no rows: " + faults.Summary();
    }
  }
  if (!problem.empty()) {
    // Drops rows and members already read. The assignment also clears the name and problem, so
    // both must be set after it.
    table = Lib();
    base.name_ = std::string(name);
    base.problem_ = "table " + Quoted(name) + " (" + resource + ") " + problem;
    ReportTableProblem(name, "", base.problem_);
  }
  return table;
}

// A damaged table is stored like a good one, so it is not read again until Reset. References and
// row pointers handed out end with the instance.
template <class Lib, class Row>
Lib& Table<Lib, Row>::inst() {
  std::unique_ptr<Lib>& instance = InstanceSlot<Lib>();
  if (!instance) instance = std::make_unique<Lib>(fromJson(Lib::kName));
  return *instance;
}

// The dictionary holds copies of the rows, without the named members. Later changes to
// inst().array do not show up in it.
template <class Lib, class Row>
typename Table<Lib, Row>::Dictionary& Table<Lib, Row>::Dict() {
  std::unique_ptr<Dictionary>& dict = DictSlot<Lib, Row>();
  if (!dict) {
    dict = std::make_unique<Dictionary>();
    // Keys are unique in a table that loaded; a damaged one has no rows.
    for (const Row& row : inst().array) dict->try_emplace(RowKey(row), row);
  }
  return *dict;
}

// Takes a position, not an id: with 4 rows, 0 to 3 find a row, while 4, -1 and 90003 give nullptr.
template <class Lib, class Row>
const Row* Table<Lib, Row>::search(int key) {
  const std::vector<Row>& rows = inst().array;
  if (key < 0 || size_t(key) >= rows.size()) return nullptr;
  return &rows[size_t(key)];
}

// Looks at named members only, never at row keys. The instance is touched after a name matched, so
// an unknown name returns without loading the table.
template <class Lib, class Row>
const Row* Table<Lib, Row>::search(std::string_view key) {
  for (const NamedMember<Lib, Row>& member : Lib::NamedMembers()) {
    if (member.name != key) continue;
    const std::optional<Row>& value = inst().*member.field;
    return value ? &*value : nullptr;
  }
  return nullptr;
}

template <class Lib, class Row>
void Table<Lib, Row>::Reset() {
  InstanceSlot<Lib>().reset();
  DictSlot<Lib, Row>().reset();
}

// Hides the empty list of the base, which Table reaches through Lib::NamedMembers(). An optional
// field not listed here is neither loaded nor found by search.
std::span<const NamedMember<ConstLib, Const>> ConstLib::NamedMembers() {
  using Member = NamedMember<ConstLib, Const>;
  static const Member members[] = {
      {"initialGold", &ConstLib::initialGold},
      {"maxGold", &ConstLib::maxGold},
      {"initialHeath", &ConstLib::initialHeath},
      {"maxHeath", &ConstLib::maxHeath},
      {"limitHeath", &ConstLib::limitHeath},
      {"consumeHeath", &ConstLib::consumeHeath},
      {"recoverHeath", &ConstLib::recoverHeath},
      {"recoverHeathTime", &ConstLib::recoverHeathTime},
      {"maxUnlimitedHeath", &ConstLib::maxUnlimitedHeath},
      {"maxShowProps", &ConstLib::maxShowProps},
      {"maxHaveProps", &ConstLib::maxHaveProps},
      {"maxUnlimitedProps", &ConstLib::maxUnlimitedProps},
      {"levelTypeClear", &ConstLib::levelTypeClear},
      {"levelTypeCollect", &ConstLib::levelTypeCollect},
      {"levelTypeBouns", &ConstLib::levelTypeBouns},
      {"levelDifficultyGeneral", &ConstLib::levelDifficultyGeneral},
      {"levelDifficultyHard", &ConstLib::levelDifficultyHard},
      {"FreeGold", &ConstLib::FreeGold},
      {"RevivalGold", &ConstLib::RevivalGold},
  };
  return members;
}

// The bodies of Table's methods are visible only in this file, so each table class must be
// instantiated here to link. A new class also needs its extern line in tables.h and a call in
// ResetTables.
template class Table<BoosterLib, Booster>;
template class Table<ConstLib, Const>;
template class Table<UnofficialMultisourceLib, UnofficialMultisource>;
template class Table<BubbleColorLib, BubbleColor>;
template class Table<BubbleExtLib, BubbleExt>;

void ResetTables() {
  BoosterLib::Reset();
  ConstLib::Reset();
  UnofficialMultisourceLib::Reset();
  BubbleColorLib::Reset();
  BubbleExtLib::Reset();
  // Without this, a table that is still damaged after the reset would fail again without a log
  // line.
  ForgetTableProblems();
}

}  // namespace Popvale
