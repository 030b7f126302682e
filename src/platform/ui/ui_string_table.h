#pragma once
// A string table: `<resources language="…"><string name="tid">text</string>…</resources>`, the UI's translation
// source. Read once; Find answers by id. Damaged input (not XML, another root, a string without a name, a name
// given twice, more than kMaxStrings strings, a text longer than kMaxTextBytes, an element inside a string) gives
// one problem line each ("<file>:<line>: …"); the good strings are kept. A string's text is all the text inside
// it: an element there (`<b>`) is a problem and its text is read as plain text. A file that is not UTF-8 is
// refused as a whole, with one line naming the first byte that is not. A file with more than
// engine::ProblemLines::kMaxLines problems lists the first of them and says once that there are more.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
}

namespace engine::ui {

class UiStringTable {
 public:
  static constexpr size_t kMaxStrings = 100000;
  static constexpr size_t kMaxTextBytes = 64 * 1024;

  // Reads the text of a table; `file` names it in problem lines.
  static std::shared_ptr<UiStringTable> Parse(std::string_view xml, std::string_view file);
  // Reads the resource "MultisourceXML/Multisource_en" and the like; problems are logged as errors. A missing
  // resource gives an empty table with one problem.
  static std::shared_ptr<UiStringTable> Load(const Resources& resources, std::string_view name);

  const std::string* Find(std::string_view id) const;
  size_t Size() const { return strings_.size(); }
  const std::string& Language() const { return language_; }
  const std::vector<std::string>& Problems() const { return problems_; }
  const std::map<std::string, std::string, std::less<>>& Strings() const { return strings_; }
  // The line (from 1) of the string's element in the file, or 0 when the table has no such string.
  int LineOf(std::string_view id) const;

 private:
  std::string language_;
  std::map<std::string, std::string, std::less<>> strings_;
  std::map<std::string, int, std::less<>> lines_;
  std::vector<std::string> problems_;
};

// Line numbers (from 1) of byte offsets into one text.
class UiLineIndex {
 public:
  explicit UiLineIndex(std::string_view text);
  int LineOf(std::ptrdiff_t offset) const;

 private:
  std::vector<size_t> starts_;
};

}  // namespace engine::ui
