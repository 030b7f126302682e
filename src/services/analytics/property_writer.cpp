/*
 * Collects the keys in an nlohmann ordered_json object and dumps it on demand; writing a key again
 * replaces its value and keeps its place.
 */
#include "services/analytics/property_writer.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace Popvale {

struct PropertyWriter::Object {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
};

PropertyWriter::PropertyWriter() : object_(std::make_unique<Object>()) {}
// Defined here because unique_ptr needs the complete Object to delete it.
PropertyWriter::~PropertyWriter() = default;

void PropertyWriter::Text(std::string_view key, std::string_view value) {
  object_->json[std::string(key)] = std::string(value);
}

void PropertyWriter::Number(std::string_view key, double value) {
  // nlohmann would dump NaN or infinity as null, which is no longer a number.
  object_->json[std::string(key)] = std::isfinite(value) ? value : 0.0;
}

void PropertyWriter::Flag(std::string_view key, bool value) { object_->json[std::string(key)] = value; }

void PropertyWriter::TextList(std::string_view key, const std::vector<std::string>& values) {
  object_->json[std::string(key)] = values;
}

std::string PropertyWriter::Json() const {
  // The indent of -1 keeps the text on one line; the default error handler would throw on bad
  // UTF-8.
  return object_->json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace Popvale
