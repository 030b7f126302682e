#pragma once
// A small writer of JSON text for the commands' reports: values are appended in the order they are given, so the
// keys of an object come out in the order the caller writes them, and the same calls always give the same bytes.
//
// Layout: two spaces of indent per level, one member or element a line; a container begun with `inline` true is
// written on one line with everything inside it ({"x": 1, "y": 2}), so small records such as boxes stay short.
// Strings are escaped as JSON requires (quote, backslash, control characters as \n, \t or \u00XX); bytes above
// 0x7F pass through, so UTF-8 text stays readable. Numbers are written with at most `decimals` digits after the
// point (2 by default), trailing zeros dropped, never "-0"; a number that is not finite is written as null.
//
// Calls must nest properly (a Key before each member of an object, none in an array); a misuse is a programming
// error and is caught by an assertion in debug builds.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/math.h"

namespace engine {

class JsonWriter {
 public:
  explicit JsonWriter(int decimals = 2);

  JsonWriter& BeginObject(bool inlineLayout = false);
  JsonWriter& EndObject();
  JsonWriter& BeginArray(bool inlineLayout = false);
  JsonWriter& EndArray();
  JsonWriter& Key(std::string_view key);
  JsonWriter& String(std::string_view value);
  // With `decimals` digits at most after the point; below 0: the writer's own.
  JsonWriter& Number(double value, int decimals = -1);
  JsonWriter& Integer(long long value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();

  // The text so far; a finished document ends with a newline once its outermost value is closed.
  const std::string& Text() const { return text_; }

 private:
  struct Level {
    bool object = false;
    bool flat = false;  // written on one line
    size_t members = 0;
    bool keyed = false;  // a Key was given for the next member
  };
  // Starts a value: the separator and line break before it, when inside a container.
  void BeginValue();
  JsonWriter& Open(bool object, bool inlineLayout, char bracket);
  JsonWriter& Close(bool object, char bracket);
  void Scalar(std::string_view text);
  static std::string Quote(std::string_view value);
  void Indent(size_t depth);

  std::string text_;
  std::vector<Level> levels_;
  int decimals_;
};

// A box as {"x", "y", "width", "height"} and a colour as {"r", "g", "b", "a"}, each on one line.
void WriteJsonBox(const Rect& box, JsonWriter& json);
void WriteJsonColor(const Color& color, JsonWriter& json);

}  // namespace engine
