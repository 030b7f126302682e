#pragma once
// A scripted host: a JSON file (--host-script FILE.json) that says what the desktop host answers, for tests and
// for anyone checking how the game takes an answer. The file is a JSON array of entries, each one of:
//
//   {"frame": N, "receiver": "ads" | "oauth" | "iap", "text": "..."}
//       delivers the text as it is, whatever was asked, to java_NimboADSMessage / java_MivoOAuthMessage /
//       java_MivoIAPMessage in the host's frame N (its Nth frame step since it was made; 0 and 1 both go in the
//       first). Entries of one frame go in the file's order. A receiver named by such an entry gets only the
//       scripted texts: the host's own answers to it (the login, the purchase, ...) are no longer given.
//   {"answer": "login" | "pay", "success": true | false}
//       the host's answer to doQuickLogin / doPay (given after the usual delay) succeeds or fails as said; the
//       default is a successful login and a failed purchase. Not with frame entries for the same receiver.
//   {"answer": "rewardVideo" | "interstitial" | "banner", "code": N}
//       the result code the host's advert answers to that kind of advert (the NimboADSInfo adType) give, in
//       place of their usual outcome; kept in AdCodes for the advert answers to read.
//
// Anything else is an error: not an array, an entry that is not an object or has a key or a value it does not
// know, a frame that is negative or not a whole number, a text that is not a text, an answer given twice. A file
// that is missing, not a regular file or larger than kMaxScriptBytes is one too. The error is one line naming
// the entry ("entry 3: ...").

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine::host {

inline constexpr std::uintmax_t kMaxScriptBytes = 1024 * 1024;
inline constexpr std::int64_t kMaxScriptFrame = 0x7fffffff;

struct ScriptedAnswer {
  std::int64_t frame = 0;
  std::string receiver;  // the receiver method: "java_NimboADSMessage", ...
  std::string text;
};

struct HostScript {
  // By frame; entries of one frame in the file's order.
  std::vector<ScriptedAnswer> answers;
  // The receiver methods the frame entries name: the host gives them nothing of its own.
  std::set<std::string, std::less<>> replacedReceivers;
  std::optional<bool> loginSucceeds;
  std::optional<bool> paySucceeds;
  // Advert kind ("rewardVideo", "interstitial", "banner") -> result code.
  std::map<std::string, int, std::less<>> adCodes;
};

struct HostScriptResult {
  std::optional<HostScript> script;
  std::string error;  // when there is no script: why, on one line
};

HostScriptResult ParseHostScript(std::string_view text);
// Reads and parses the file; the error does not repeat the path.
HostScriptResult ReadHostScript(const std::string& path);

}  // namespace engine::host
