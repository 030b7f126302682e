/*
 * Turns the JSON text of a host script into a HostScript, or into a one-line error. ReadHostScript
 * loads the file and hands its text to ParseHostScript, which feeds the entries in file order to
 * one ScriptReader. The reader gathers them in a single script, then Finish sorts the answers and
 * checks rules that span entries, and only after that is the script moved out. The first error
 * ends the work, so a caller gets a whole script or none.
 */
#include "platform/host/host_script.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/files/text_file.h"
#include "platform/host/host_class_paths.h"

namespace engine::host {
namespace {

// The most entries one script may hold.
constexpr size_t kMaxScriptEntries = 100000;

// Matches the short name exactly, case included; null means the name is unknown, and the caller
// turns that into an error.
const char* ReceiverMethod(std::string_view name) {
  if (name == "ads") return kAdsReceiver;
  if (name == "oauth") return kOAuthReceiver;
  if (name == "iap") return kIAPReceiver;
  return nullptr;
}

bool IsAdKind(std::string_view kind) { return kind == "rewardVideo" || kind == "interstitial" || kind == "banner"; }

// A JSON value as an error message may show it: a text, number or flag as written, cut short; an array or an
// object by its kind (never dumped: it may be nested deep).
std::string Shown(const nlohmann::json& value) {
  if (value.is_array()) return "an array";
  if (value.is_object()) return "an object";
  // The replace handler keeps dump from throwing on bytes that are not UTF-8, and the indent of -1
  // keeps the text on one line.
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text.size() > 40) text = text.substr(0, 40) + "...";
  return text;
}

// Checks that `entry` has exactly the keys given; the error names the first other one.
std::string OnlyKeys(const nlohmann::json& entry, std::initializer_list<std::string_view> keys) {
  // The JSON object iterates in key order, not file order, so with extra keys "b" and "a" the
  // error names "a".
  for (const auto& [key, value] : entry.items()) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) return "unknown key \"" + key + "\"";
  }
  // Callers index the const entry right after this check, and indexing a const object with an
  // absent key is undefined, so a missing key must be caught here.
  for (const std::string_view key : keys) {
    if (!entry.contains(key)) return "\"" + std::string(key) + "\" is missing";
  }
  return {};
}

class ScriptReader {
 public:
  // The error of the entry, or "" when it was taken into the script.
  std::string Take(const nlohmann::json& entry) {
    if (!entry.is_object()) return "an entry must be an object, got " + Shown(entry);
    // An entry with both "frame" and "answer" goes this way and is then refused, because "answer"
    // is an unknown key there.
    if (entry.contains("frame")) return TakeFrameEntry(entry);
    if (entry.contains("answer")) return TakeAnswerEntry(entry);
    return "an entry needs \"frame\" (a delivered text) or \"answer\" (a changed answer)";
  }

  // The checks across entries; "" when the script holds together.
  std::string Finish() {
    // The sort must be stable to keep file order within a frame: frames 5, 2, 5 become 2, 5, 5
    // with the two fives in their written order.
    std::stable_sort(script_.answers.begin(), script_.answers.end(),
                     [](const ScriptedAnswer& a, const ScriptedAnswer& b) { return a.frame < b.frame; });
    // This waits until all entries are in, since either kind may come first. It tests whether a
    // login answer was given, not its value, so "success": false conflicts as well.
    if (script_.loginSucceeds && script_.replacedReceivers.contains(kOAuthReceiver)) {
      return "the login answer is set while \"oauth\" entries replace every login answer";
    }
    if (script_.paySucceeds && script_.replacedReceivers.contains(kIAPReceiver)) {
      return "the purchase answer is set while \"iap\" entries replace every purchase answer";
    }
    if (!script_.adCodes.empty() && script_.replacedReceivers.contains(kAdsReceiver)) {
      return "advert codes are set while \"ads\" entries replace every advert answer";
    }
    return {};
  }

  // Callable only on an rvalue, which marks the reader as spent: its script is moved out, not
  // copied.
  HostScript Script() && { return std::move(script_); }

 private:
  std::string TakeFrameEntry(const nlohmann::json& entry) {
    if (std::string keys = OnlyKeys(entry, {"frame", "receiver", "text"}); !keys.empty()) return keys;
    const nlohmann::json& frame = entry["frame"];
    // A number written as 3.0 is stored as a float and is refused here, even though its value is
    // whole.
    if (!frame.is_number_integer()) return "\"frame\" must be a whole number, got " + Shown(frame);
    // The parser stores non-negative integers as unsigned and negative ones as signed. Each is
    // compared in its own type, since a huge unsigned value read as signed could turn negative.
    // 2147483647 passes and 2147483648 does not.
    if (frame.is_number_unsigned() ? frame.get<std::uint64_t>() > std::uint64_t(kMaxScriptFrame)
                                   : (frame.get<std::int64_t>() < 0 || frame.get<std::int64_t>() > kMaxScriptFrame)) {
      return "\"frame\" must be from 0 to " + std::to_string(kMaxScriptFrame) + ", got " + Shown(frame);
    }
    const nlohmann::json& receiver = entry["receiver"];
    // get_ref throws when the type is wrong, so the string test comes first; a non-string and an
    // unknown name both end as null.
    const char* method = receiver.is_string() ? ReceiverMethod(receiver.get_ref<const std::string&>()) : nullptr;
    if (!method) return "\"receiver\" must be \"ads\", \"oauth\" or \"iap\", got " + Shown(receiver);
    const nlohmann::json& text = entry["text"];
    if (!text.is_string()) return "\"text\" must be a text, got " + Shown(text);
    script_.answers.push_back({frame.get<std::int64_t>(), method, text.get<std::string>()});
    script_.replacedReceivers.insert(method);
    return {};
  }

  std::string TakeAnswerEntry(const nlohmann::json& entry) {
    const nlohmann::json& answer = entry["answer"];
    if (!answer.is_string()) return "\"answer\" must be a text, got " + Shown(answer);
    const std::string& kind = answer.get_ref<const std::string&>();
    if (kind == "login" || kind == "pay") {
      if (std::string keys = OnlyKeys(entry, {"answer", "success"}); !keys.empty()) return keys;
      const nlohmann::json& success = entry["success"];
      if (!success.is_boolean()) return "\"success\" must be true or false, got " + Shown(success);
      // The reference lets one duplicate check serve both kinds. The check asks whether the slot
      // is filled, so a second entry is refused even when it repeats the same value or the first
      // said false.
      std::optional<bool>& slot = kind == "login" ? script_.loginSucceeds : script_.paySucceeds;
      if (slot) return "the " + kind + " answer is given twice";
      slot = success.get<bool>();
      return {};
    }
    if (IsAdKind(kind)) {
      if (std::string keys = OnlyKeys(entry, {"answer", "code"}); !keys.empty()) return keys;
      const nlohmann::json& code = entry["code"];
      // is_number_integer is also true for unsigned values, so those are sent to the second
      // branch. For example, -5 is checked against both int32 limits, 7 only against the upper
      // one, and 1.5 fails as neither.
      const bool fits = code.is_number_integer() && !code.is_number_unsigned()
                            ? code.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                  code.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()
                            : code.is_number_unsigned() &&
                                  code.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int32_t>::max());
      if (!fits) return "\"code\" must be a whole number (a result code), got " + Shown(code);
      // emplace leaves an existing code in place and reports false, which is how a repeated kind
      // is noticed.
      if (!script_.adCodes.emplace(kind, static_cast<int>(code.get<std::int64_t>())).second) {
        return "the " + kind + " answer is given twice";
      }
      return {};
    }
    return "\"answer\" must be \"login\", \"pay\", \"rewardVideo\", \"interstitial\" or \"banner\", got " +
           Shown(answer);
  }

  HostScript script_;
};

}  // namespace

HostScriptResult ParseHostScript(std::string_view text) {
  // With exceptions turned off, bad input, empty text included, comes back as a discarded value
  // instead of a throw.
  const nlohmann::json entries = nlohmann::json::parse(text, nullptr, false);
  if (entries.is_discarded()) return {std::nullopt, "not valid JSON"};
  if (!entries.is_array()) return {std::nullopt, "the script must be a JSON array of entries"};
  if (entries.size() > kMaxScriptEntries) {
    return {std::nullopt, "more than " + std::to_string(kMaxScriptEntries) + " entries"};
  }
  ScriptReader reader;
  for (size_t index = 0; index < entries.size(); ++index) {
    // Entries are counted from 1 in messages, so a fault at index 2 reads "entry 3: ...".
    if (std::string error = reader.Take(entries[index]); !error.empty()) {
      return {std::nullopt, "entry " + std::to_string(index + 1) + ": " + error};
    }
  }
  // These errors concern several entries together, so they carry no entry number.
  if (std::string error = reader.Finish(); !error.empty()) return {std::nullopt, error};
  return {std::move(reader).Script(), {}};
}

HostScriptResult ReadHostScript(const std::string& path) {
  const TextFile file = ReadTextFile(path, kMaxScriptBytes);
  // Checked before the general failure so that a missing file gets its own message.
  if (file.missing) return {std::nullopt, "no such file"};
  if (!file.ok) return {std::nullopt, file.reason};
  return ParseHostScript(file.text);
}

}  // namespace engine::host
