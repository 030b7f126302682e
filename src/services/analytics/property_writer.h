#pragma once
// Writes one JSON object, keys in the order they are written: texts as strings, numbers as numbers (a value that
// is not finite is written as 0), flags as booleans, text lists as arrays of strings. Text that is not valid
// UTF-8 has its bad bytes replaced, so no input makes writing fail.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Popvale {

class PropertyWriter {
 public:
  PropertyWriter();
  ~PropertyWriter();
  PropertyWriter(const PropertyWriter&) = delete;
  PropertyWriter& operator=(const PropertyWriter&) = delete;

  void Text(std::string_view key, std::string_view value);
  void Number(std::string_view key, double value);
  void Flag(std::string_view key, bool value);
  void TextList(std::string_view key, const std::vector<std::string>& values);

  // The object written so far, on one line.
  std::string Json() const;

 private:
  struct Object;
  std::unique_ptr<Object> object_;
};

}  // namespace Popvale
