/*
 * Reads table cells without throwing and turns them into text. RowKey relies on ToText, so the
 * number format here also decides how numeric row keys are spelled.
 */
#include "board/config/table_value.h"

#include <charconv>
#include <cmath>

namespace Popvale {

namespace {
// The accessors return references, so their empty results need objects that outlive the call.
const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}
const std::vector<std::string>& EmptyTexts() {
  static const std::vector<std::string> empty;
  return empty;
}
}  // namespace

double TableValue::Number() const {
  const double* number = std::get_if<double>(&value_);
  return number != nullptr ? *number : 0.0;
}

const std::string& TableValue::Text() const {
  const std::string* text = std::get_if<std::string>(&value_);
  return text != nullptr ? *text : EmptyText();
}

const std::vector<std::string>& TableValue::Texts() const {
  const std::vector<std::string>* texts = std::get_if<std::vector<std::string>>(&value_);
  return texts != nullptr ? *texts : EmptyTexts();
}

std::string TableValue::ToText() const {
  if (IsNumber()) return NumberText(Number());
  if (IsText()) return Text();
  // A cell holding nothing also lands here: Texts() is then empty and so is the result.
  std::string joined;
  const std::vector<std::string>& texts = Texts();
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) joined += ',';
    joined += texts[i];
  }
  return joined;
}

std::string NumberText(double number) {
  // Plain digits across the range table ids and prices live in, so 100000 reads "100000" and not "1e+05";
  // scientific only for the very large and very small.
  const double magnitude = std::fabs(number);
  // Zero needs its own test because it lies below 1e-5. NaN fails every comparison and takes the
  // scientific branch.
  const bool plain = magnitude == 0.0 || (magnitude >= 1e-5 && magnitude < 1e15);
  char buffer[64] = {};
  // With no precision given, to_chars writes the shortest digits that read back the same. It adds
  // no terminating zero, so the end comes from result.ptr.
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, number,
                                                    plain ? std::chars_format::fixed : std::chars_format::scientific);
  return std::string(buffer, result.ptr);
}

}  // namespace Popvale
