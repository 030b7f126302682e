#pragma once
// What every configuration table class has: its rows, the lazily loaded single instance, the lazily built
// dictionary by row key, and lookups by position and by member name. The concrete classes are in tables.h.
//
// Loading. fromJson(name) reads the text "ExcelData/" + name through the current TableSource (table_source.h).
// A text whose first character is "[" (after a UTF-8 byte-order mark and blanks, which either form may have) is
// the array form and is read as "{ \"array\": " + text + "}";
// anything else is read as it is and must be an object whose key "array" (if present) holds the rows; only this
// object form carries further keys, which fill the named members of the class (ConstLib's). Row objects fill the
// row record by column name; unknown keys are ignored; a missing or null key leaves the field at 0, "" or an
// empty list.
//
// A damaged table is all or nothing: a missing resource, a text that is not JSON, a value of the wrong JSON type
// for its column (or a row or member that is not an object), or two rows with the same key make the table load
// no rows and no members, with Ok() false and Problem() saying what and where. That is logged once (as a
// TableProblem with an empty key, table_problems.h); nothing throws.
//
// Lifetime. inst() is created on first use and kept until Reset (or ResetTables / SetTableSource); Dict() is
// built from inst().array on first use, can be replaced by assignment, and is dropped with the instance.
// Main thread only.

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Popvale {

// A member of a table class filled from the key of the same name in the object form of its text.
template <class Lib, class Row>
struct NamedMember {
  std::string_view name;
  std::optional<Row> Lib::*field;
};

template <class Lib, class Row>
class Table {
 public:
  using RowType = Row;
  using Dictionary = std::map<std::string, Row, std::less<>>;

  // The rows in text order.
  std::vector<Row> array;

  // The table name this object was loaded as ("Booster").
  const std::string& Name() const { return name_; }
  bool Ok() const { return problem_.empty(); }
  // What went wrong when the table is damaged, "" when it loaded.
  const std::string& Problem() const { return problem_; }

  // The process's instance, loaded by fromJson(Lib::kName) on first use.
  static Lib& inst();
  // A new table object from the text "ExcelData/" + name; a damaged text gives an empty object with Ok() false.
  static Lib fromJson(std::string_view name);
  // Row key (the text form of the row's first field) to row, built from inst().array on first use.
  static Dictionary& Dict();
  // The row at `key` in inst().array, or nullptr when there is none at that position.
  static const Row* search(int key);
  // The named member of inst() called `key`, or nullptr when the class has no such member or the text did not
  // fill it.
  static const Row* search(std::string_view key);
  // Forgets the instance and the dictionary; the next use loads the table again.
  static void Reset();

  // The named members of the class; none unless the class declares its own.
  static std::span<const NamedMember<Lib, Row>> NamedMembers() { return {}; }

 protected:
  Table() = default;

 private:
  std::string name_;
  std::string problem_;
};

}  // namespace Popvale
