#pragma once
// One cell of a configuration table as the indexer by column name returns it, and the column lists that the
// loader and the indexers share.

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Popvale {

// A number, a text, a list of texts, or nothing (no column of that name). Accessors of the wrong kind return
// the empty value of their kind (0, "", no entries), so a caller can read without checking first.
class TableValue {
 public:
  TableValue() = default;
  explicit TableValue(double number) : value_(number) {}
  explicit TableValue(std::string text) : value_(std::move(text)) {}
  explicit TableValue(std::vector<std::string> texts) : value_(std::move(texts)) {}

  bool Exists() const { return !std::holds_alternative<std::monostate>(value_); }
  bool IsNumber() const { return std::holds_alternative<double>(value_); }
  bool IsText() const { return std::holds_alternative<std::string>(value_); }
  bool IsTexts() const { return std::holds_alternative<std::vector<std::string>>(value_); }

  double Number() const;
  const std::string& Text() const;
  const std::vector<std::string>& Texts() const;
  // The value as text: a number in its shortest decimal form (90001 gives "90001"), a text as it is, a list
  // joined with ",", nothing as "".
  std::string ToText() const;

 private:
  std::variant<std::monostate, double, std::string, std::vector<std::string>> value_;
};

// The shortest decimal text that reads back as the same double: 90001 gives "90001", 100000 "100000", 2.5 "2.5".
// Plain digits for magnitudes from 1e-5 up to 1e15, scientific beyond ("1e+21", "1e-07"); NaN and infinities,
// which a table text cannot hold, read "nan", "inf" and "-inf".
std::string NumberText(double number);

// One column of a row record: its name in the table text and the field it fills. The first column of a
// record is its row key.
template <class Row>
struct TableColumn {
  std::string_view name;
  std::variant<double Row::*, std::string Row::*, std::vector<std::string> Row::*> field;
};

// The value of `column` in `row`, or nothing when the record has no such column. Names match exactly, with case.
template <class Row>
TableValue ColumnValue(const Row& row, std::string_view column) {
  for (const TableColumn<Row>& candidate : Row::Columns()) {
    if (candidate.name != column) continue;
    return std::visit([&row](auto field) { return TableValue(row.*field); }, candidate.field);
  }
  return {};
}

// The text form of the row's first field: the key the table's dictionary files it under.
template <class Row>
std::string RowKey(const Row& row) {
  return ColumnValue(row, Row::Columns().front().name).ToText();
}

}  // namespace Popvale
