#pragma once
// The message records exchanged with the host, and their JSON forms. A record sent to the host is written as a
// JSON object whose keys are its field names in the order below (an unset text is ""). A record from the host is
// read defensively: the text must be a JSON object of at most kMaxAnswerBytes holding every field with its type
// (a number must be an integer within int32); anything else yields nullopt and a reason, and nothing throws.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Nimbo {

struct NimboADSInfo {
  std::string adType;
  std::string adId;
  std::string extra;
  std::string instanceid;
};

struct NimboADSResult {
  std::int32_t code = 0;
  std::string msg;
  std::string data;
};

struct NimboLogEventInfo {
  std::string nimboName;
  std::string eventType;
  std::string eventParam;
};

struct NimboRemoteConfig {
  std::string method;
  std::string param;
};

struct NimboCSUserInfo {
  std::string userid;
  std::string userAccount;
  std::string gameName;
  std::string gameVersion;
  std::string userAccounts;
  std::string channel;
};

struct NimboCustomerService {
  std::string method;
  NimboCSUserInfo param;
};

std::string ToJson(const NimboADSInfo& record);
std::string ToJson(const NimboADSResult& record);
std::string ToJson(const NimboLogEventInfo& record);
std::string ToJson(const NimboRemoteConfig& record);
std::string ToJson(const NimboCSUserInfo& record);
std::string ToJson(const NimboCustomerService& record);

}  // namespace Nimbo

namespace Mivo {

struct MivoPayInfo {
  std::string user_id;
  std::string token;
  std::string recharge_id;
  std::string pay_channel;
};

struct MivoIAPResult {
  bool isSuccess = false;
  std::int32_t code = 0;
  std::string msg;
};

struct MivoOAuthInfo {
  std::int32_t user_id = 0;
  std::string oauth_token;
  std::string nick_name;
  std::string user_account;
  std::string oauth_token_expire;
};

struct MivoOAuthResult {
  bool isSuccess = false;
  MivoOAuthInfo info;
  std::int32_t code = 0;
  std::string msg;
  std::string data;
};

std::string ToJson(const MivoPayInfo& record);
std::string ToJson(const MivoIAPResult& record);
std::string ToJson(const MivoOAuthInfo& record);
std::string ToJson(const MivoOAuthResult& record);

}  // namespace Mivo

namespace Popvale {

// The longest answer text the game reads; a longer one is dropped unread.
inline constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

template <class Record>
struct ParsedAnswer {
  std::optional<Record> record;
  std::string reason;  // why there is none: "not JSON", "field 'code' is not an int32", ...
};

ParsedAnswer<Nimbo::NimboADSResult> ParseNimboADSResult(std::string_view text);
ParsedAnswer<Mivo::MivoIAPResult> ParseMivoIAPResult(std::string_view text);
// The `data` field is not read (an answer may leave it out): the receiver sets it to the whole answer text.
ParsedAnswer<Mivo::MivoOAuthResult> ParseMivoOAuthResult(std::string_view text);

}  // namespace Popvale
