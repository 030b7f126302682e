/*
 * Builds indented JSON text step by step, with a stack of open objects and arrays that decides
 * commas, line breaks and spaces. Values pass through BeginValue, which writes the separator in an
 * array; in an object Key has already written it. Open and Close push and pop the levels, and when
 * the outermost value is complete a newline ends the text. Asserts check that calls are nested
 * properly and that each member has a key.
 */
#include "platform/core/json_writer.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>

namespace engine {

JsonWriter::JsonWriter(int decimals) : decimals_(decimals < 0 ? 0 : decimals > 9 ? 9 : decimals) {}

void JsonWriter::Indent(size_t depth) {
  text_.push_back('\n');
  text_.append(depth * 2, ' ');
}

void JsonWriter::BeginValue() {
  if (levels_.empty()) return;
  Level& level = levels_.back();
  if (level.object) {
    // Clearing the mark makes the next member need its own Key call.
    assert(level.keyed && "a member of an object needs a key");
    level.keyed = false;
    return;  // Key wrote the separator and the line break
  }
  if (level.members++ > 0) text_.push_back(',');
  if (level.flat) {
    if (level.members > 1) text_.push_back(' ');
  } else {
    Indent(levels_.size());
  }
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  assert(!levels_.empty() && levels_.back().object && !levels_.back().keyed);
  Level& level = levels_.back();
  if (level.members++ > 0) text_.push_back(',');
  if (level.flat) {
    if (level.members > 1) text_.push_back(' ');
  } else {
    Indent(levels_.size());
  }
  text_.append(Quote(key));
  text_.append(": ");
  level.keyed = true;
  return *this;
}

JsonWriter& JsonWriter::Open(bool object, bool inlineLayout, char bracket) {
  BeginValue();
  // Flatness is inherited: anything inside an inline container is inline too, or a line break
  // would split its single line. BeginValue has to come first, while the parent is still on top of
  // the stack.
  const bool flat = inlineLayout || (!levels_.empty() && levels_.back().flat);
  text_.push_back(bracket);
  levels_.push_back({object, flat, 0, false});
  return *this;
}

JsonWriter& JsonWriter::Close(bool object, char bracket) {
  assert(!levels_.empty() && levels_.back().object == object && !levels_.back().keyed);
  (void)object;
  const Level level = levels_.back();
  levels_.pop_back();
  // Runs after the pop, so the bracket lines up with the line that opened it. An empty container
  // stays "[]" or "{}" on one line.
  if (level.members > 0 && !level.flat) Indent(levels_.size());
  text_.push_back(bracket);
  if (levels_.empty()) text_.push_back('\n');
  return *this;
}

JsonWriter& JsonWriter::BeginObject(bool inlineLayout) { return Open(true, inlineLayout, '{'); }
JsonWriter& JsonWriter::EndObject() { return Close(true, '}'); }
JsonWriter& JsonWriter::BeginArray(bool inlineLayout) { return Open(false, inlineLayout, '['); }
JsonWriter& JsonWriter::EndArray() { return Close(false, ']'); }

// The text goes in as it is, so it must already be valid JSON; String quotes its value first.
void JsonWriter::Scalar(std::string_view text) {
  BeginValue();
  text_.append(text);
  if (levels_.empty()) text_.push_back('\n');
}

JsonWriter& JsonWriter::String(std::string_view value) {
  Scalar(Quote(value));
  return *this;
}

std::string JsonWriter::Quote(std::string_view value) {
  std::string quoted;
  quoted.reserve(value.size() + 2);
  quoted.push_back('"');
  for (const char c : value) {
    switch (c) {
      case '"': quoted.append("\\\""); break;
      case '\\': quoted.append("\\\\"); break;
      case '\n': quoted.append("\\n"); break;
      case '\r': quoted.append("\\r"); break;
      case '\t': quoted.append("\\t"); break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static constexpr char kHex[] = "0123456789abcdef";
          quoted.append("\\u00");
          quoted.push_back(kHex[(static_cast<unsigned char>(c) >> 4) & 0xF]);
          quoted.push_back(kHex[static_cast<unsigned char>(c) & 0xF]);
        } else {
          quoted.push_back(c);
        }
    }
  }
  quoted.push_back('"');
  return quoted;
}

JsonWriter& JsonWriter::Number(double value, int decimals) {
  // JSON has no notation for NaN or infinity.
  if (!std::isfinite(value)) return Null();
  char buffer[64];
  const std::to_chars_result done = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                                  decimals < 0 ? decimals_ : std::min(decimals, 9));
  std::string text(buffer, done.ptr);
  // Trims only after a decimal point, so "100" keeps its zeros. With three decimals 1.5 goes from
  // "1.500" to "1.5", and 2 from "2.000" over "2." to "2".
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // A tiny negative such as -0.0001 rounds to "-0.000" and is trimmed to "-0".
  if (text == "-0") text = "0";
  Scalar(text);
  return *this;
}

JsonWriter& JsonWriter::Integer(long long value) {
  Scalar(std::to_string(value));
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  Scalar(value ? "true" : "false");
  return *this;
}

JsonWriter& JsonWriter::Null() {
  Scalar("null");
  return *this;
}

void WriteJsonBox(const Rect& box, JsonWriter& json) {
  json.BeginObject(true);
  json.Key("x").Number(box.x).Key("y").Number(box.y).Key("width").Number(box.width).Key("height").Number(box.height);
  json.EndObject();
}

void WriteJsonColor(const Color& color, JsonWriter& json) {
  json.BeginObject(true);
  json.Key("r").Number(color.r).Key("g").Number(color.g).Key("b").Number(color.b).Key("a").Number(color.a);
  json.EndObject();
}

}  // namespace engine
