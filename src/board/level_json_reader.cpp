// The JSON step of reading a level text. A streaming reader keeps only the listed keys, so a damaged or hostile
// text (deep nesting, huge arrays under unknown keys) costs no more memory than its own bytes and no recursion.

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "board/int32_numbers.h"
#include "board/level_parser.h"

namespace Popvale {

namespace {

using Json = nlohmann::json;

int32_t* IntegerField(LevelJsonInfo& info, const std::string& key) {
  if (key == "Number") return &info.Number;
  if (key == "Rows") return &info.Rows;
  if (key == "Columns") return &info.Columns;
  if (key == "NumBubbles") return &info.NumBubbles;
  if (key == "Star1Score") return &info.Star1Score;
  if (key == "Star2Score") return &info.Star2Score;
  if (key == "Star3Score") return &info.Star3Score;
  if (key == "Diff") return &info.Diff;
  if (key == "Y") return &info.Y;
  return nullptr;
}

std::string* TextField(JsonExtObject& ext, const std::string& key) {
  if (key == "BackgroundSprite") return &ext.BackgroundSprite;
  if (key == "Tiles") return &ext.Tiles;
  if (key == "AvailableColors") return &ext.AvailableColors;
  if (key == "Goals") return &ext.Goals;
  if (key == "Candidate") return &ext.Candidate;
  return nullptr;
}

// Receives the parser's events. Depth 1 is the level object, depth 2 inside "ExtObjectInfo" is the ext object;
// values of other keys and everything deeper are skipped. Returning false stops the parse with `problem` set.
class LevelSax final : public nlohmann::json_sax<Json> {
 public:
  explicit LevelSax(LevelJsonInfo& info) : info_(info) {}

  std::string problem;

  bool null() override { return Scalar("null"); }
  bool boolean(bool) override { return Scalar("true or false"); }
  bool number_integer(number_integer_t value) override { return Integer(value, false); }
  bool number_unsigned(number_unsigned_t value) override { return Integer(0, true, value); }
  bool number_float(number_float_t value, const string_t& text) override { return Float(value, text); }
  bool string(string_t& value) override {
    if (depth_ == 2 && inExt_ && text_ != nullptr) {
      *text_ = value;
      return true;
    }
    return Scalar("a text");
  }
  bool binary(binary_t&) override { return Scalar("binary data"); }

  bool start_object(std::size_t) override {
    if (depth_ == 0) {
      ++depth_;
      return true;
    }
    if (depth_ == 1 && topKey_ == "ExtObjectInfo") {
      info_.ExtObjectInfo = JsonExtObject{};  // a repeated key replaces the whole object, as it would a value
      inExt_ = true;
    } else if (!Container("an object")) {
      return false;
    }
    ++depth_;
    return true;
  }
  bool end_object() override {
    --depth_;
    if (depth_ == 1) inExt_ = false;
    return true;
  }
  bool start_array(std::size_t) override {
    if (!Container("a list")) return false;
    ++depth_;
    return true;
  }
  bool end_array() override {
    --depth_;
    return true;
  }

  bool key(string_t& value) override {
    if (depth_ == 1) {
      topKey_ = value;
    } else if (depth_ == 2 && inExt_) {
      extKey_ = value;
      text_ = TextField(info_.ExtObjectInfo, value);
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    std::string message = error.what();
    // "[json.exception.parse_error.101] parse error at line 1, ..." reads better without the bracketed id.
    if (const size_t close = message.find("] ");
        message.rfind("[json.exception.", 0) == 0 && close != std::string::npos) {
      message.erase(0, close + 2);
    }
    problem = "not valid JSON: " + message;
    return false;
  }

 private:
  // Where a value event lands: the level object's keys at depth 1, the ext object's at depth 2.
  bool IsTopValue() const { return depth_ == 1; }
  bool IsExtValue() const { return depth_ == 2 && inExt_; }

  std::string FieldName() const {
    return IsTopValue() ? "\"" + topKey_ + "\"" : "\"ExtObjectInfo\".\"" + extKey_ + "\"";
  }

  // A value of a listed key that has the wrong type stops the parse; anything else is skipped.
  bool Wrong(const std::string& found, const char* wanted) {
    problem = FieldName() + " must be " + wanted + ", not " + found;
    return false;
  }
  bool Scalar(const std::string& found) {
    if (depth_ == 0) {
      problem = "a level text is a JSON object, not " + found;
      return false;
    }
    if (IsTopValue() && IntegerField(info_, topKey_) != nullptr) return Wrong(found, "an integer");
    if (IsTopValue() && topKey_ == "ExtObjectInfo") return Wrong(found, "an object");
    if (IsExtValue() && text_ != nullptr) return Wrong(found, "a text");
    return true;
  }
  bool Container(const std::string& found) {
    if (depth_ == 0) {
      problem = "a level text is a JSON object, not " + found;
      return false;
    }
    return Scalar(found);
  }
  bool OutOfRange(const std::string& written, Int32Fit fit) {
    problem = FieldName() + " is " + written + ", " + Int32RangeProblem(fit);
    return false;
  }
  bool Integer(int64_t signedValue, bool isUnsigned, uint64_t unsignedValue = 0) {
    int32_t* field = IsTopValue() ? IntegerField(info_, topKey_) : nullptr;
    const std::string written = isUnsigned ? std::to_string(unsignedValue) : std::to_string(signedValue);
    if (field == nullptr) return Scalar(written);
    const Int32Fit fit = isUnsigned ? FitOfWhole(static_cast<long double>(unsignedValue))
                                    : FitOfWhole(static_cast<long double>(signedValue));
    if (fit != Int32Fit::Fits) return OutOfRange(written, fit);
    *field = isUnsigned ? int32_t(unsignedValue) : int32_t(signedValue);
    return true;
  }
  // The JSON reader hands over as a float every number written with a '.' or an exponent, and every integer too
  // large for 64 bits. A whole one outside the 32-bit range is too large or too small, not a fraction.
  bool Float(double value, const std::string& written) {
    const bool whole = std::isfinite(value) && std::trunc(value) == value;
    const bool integerField = IsTopValue() && IntegerField(info_, topKey_) != nullptr;
    if (integerField && whole && FitOfWhole(value) != Int32Fit::Fits) return OutOfRange(written, FitOfWhole(value));
    if (integerField && whole)
      return Wrong(written + " (a whole number written with a '.' or an exponent)", "an integer");
    return Scalar((whole ? "the number " : "the fraction ") + written);
  }

  LevelJsonInfo& info_;
  int depth_ = 0;
  bool inExt_ = false;
  std::string topKey_;
  std::string extKey_;
  std::string* text_ = nullptr;  // the ext field the current ext key names, or null
};

}  // namespace

std::string ReadLevelJson(std::string_view text, LevelJsonInfo& info) {
  LevelSax sax(info);
  const bool read = Json::sax_parse(text.data(), text.data() + text.size(), &sax);
  if (!read && sax.problem.empty()) return "not valid JSON";
  return sax.problem;
}

}  // namespace Popvale
