#include "services/bridge/bridge_records.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace {

using Json = nlohmann::ordered_json;

Json CSUserInfoObject(const Nimbo::NimboCSUserInfo& record) {
  return Json{{"userid", record.userid},           {"userAccount", record.userAccount},   {"gameName", record.gameName},
              {"gameVersion", record.gameVersion}, {"userAccounts", record.userAccounts}, {"channel", record.channel}};
}

Json OAuthInfoObject(const Mivo::MivoOAuthInfo& record) {
  return Json{{"user_id", record.user_id},
              {"oauth_token", record.oauth_token},
              {"nick_name", record.nick_name},
              {"user_account", record.user_account},
              {"oauth_token_expire", record.oauth_token_expire}};
}

// Reads the fields of one answer object, keeping the first problem.
class AnswerFields {
 public:
  explicit AnswerFields(const Json& object) : object_(object) {}

  void Text(const char* key, std::string& out) {
    const Json* value = Find(key);
    if (!value) return;
    if (!value->is_string()) return Fail(key, "is not a text");
    out = value->get<std::string>();
  }
  void Flag(const char* key, bool& out) {
    const Json* value = Find(key);
    if (!value) return;
    if (!value->is_boolean()) return Fail(key, "is not a flag");
    out = value->get<bool>();
  }
  void Int32(const char* key, std::int32_t& out) {
    const Json* value = Find(key);
    if (!value) return;
    if (value->is_number_unsigned()) {
      if (value->get<std::uint64_t>() > std::uint64_t{std::numeric_limits<std::int32_t>::max()}) {
        return Fail(key, "is out of the int32 range");
      }
      out = static_cast<std::int32_t>(value->get<std::uint64_t>());
      return;
    }
    if (!value->is_number_integer()) return Fail(key, "is not an integer");
    const std::int64_t number = value->get<std::int64_t>();
    if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
      return Fail(key, "is out of the int32 range");
    }
    out = static_cast<std::int32_t>(number);
  }
  const Json* Object(const char* key) {
    const Json* value = Find(key);
    if (value && !value->is_object()) {
      Fail(key, "is not an object");
      return nullptr;
    }
    return value;
  }
  void Absorb(const AnswerFields& inner, const char* key) {
    if (reason_.empty() && !inner.reason_.empty()) reason_ = std::string(key) + "." + inner.reason_;
  }
  bool Ok() const { return reason_.empty(); }
  const std::string& Reason() const { return reason_; }

 private:
  const Json* Find(const char* key) {
    if (!reason_.empty()) return nullptr;
    const auto found = object_.find(key);
    if (found == object_.end()) {
      Fail(key, "is missing");
      return nullptr;
    }
    return &*found;
  }
  void Fail(const char* key, const char* what) {
    if (reason_.empty()) reason_ = std::string("field '") + key + "' " + what;
  }

  const Json& object_;
  std::string reason_;
};

// The answer's JSON object, or a discarded value with the reason set.
Json ParseAnswerObject(std::string_view text, std::string& reason) {
  if (text.size() > Popvale::kMaxAnswerBytes) {
    reason = "the answer is " + std::to_string(text.size()) + " bytes, above the limit";
    return Json(Json::value_t::discarded);
  }
  Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
  if (parsed.is_discarded()) {
    reason = "not JSON";
  } else if (!parsed.is_object()) {
    reason = "not a JSON object";
    parsed = Json(Json::value_t::discarded);
  }
  return parsed;
}

template <class Record, class Read>
Popvale::ParsedAnswer<Record> ParseWith(std::string_view text, Read read) {
  Popvale::ParsedAnswer<Record> answer;
  const Json object = ParseAnswerObject(text, answer.reason);
  if (object.is_discarded()) return answer;
  Record record;
  AnswerFields fields(object);
  read(fields, record);
  if (!fields.Ok()) {
    answer.reason = fields.Reason();
    return answer;
  }
  answer.record = std::move(record);
  return answer;
}

}  // namespace

namespace Nimbo {

std::string ToJson(const NimboADSInfo& record) {
  return Json{
      {"adType", record.adType}, {"adId", record.adId}, {"extra", record.extra}, {"instanceid", record.instanceid}}
      .dump();
}
std::string ToJson(const NimboADSResult& record) {
  return Json{{"code", record.code}, {"msg", record.msg}, {"data", record.data}}.dump();
}
std::string ToJson(const NimboLogEventInfo& record) {
  return Json{{"nimboName", record.nimboName}, {"eventType", record.eventType}, {"eventParam", record.eventParam}}
      .dump();
}
std::string ToJson(const NimboRemoteConfig& record) {
  return Json{{"method", record.method}, {"param", record.param}}.dump();
}
std::string ToJson(const NimboCSUserInfo& record) { return CSUserInfoObject(record).dump(); }
std::string ToJson(const NimboCustomerService& record) {
  return Json{{"method", record.method}, {"param", CSUserInfoObject(record.param)}}.dump();
}

}  // namespace Nimbo

namespace Mivo {

std::string ToJson(const MivoPayInfo& record) {
  return Json{{"user_id", record.user_id},
              {"token", record.token},
              {"recharge_id", record.recharge_id},
              {"pay_channel", record.pay_channel}}
      .dump();
}
std::string ToJson(const MivoIAPResult& record) {
  return Json{{"isSuccess", record.isSuccess}, {"code", record.code}, {"msg", record.msg}}.dump();
}
std::string ToJson(const MivoOAuthInfo& record) { return OAuthInfoObject(record).dump(); }
std::string ToJson(const MivoOAuthResult& record) {
  return Json{{"isSuccess", record.isSuccess},
              {"info", OAuthInfoObject(record.info)},
              {"code", record.code},
              {"msg", record.msg},
              {"data", record.data}}
      .dump();
}

}  // namespace Mivo

namespace Popvale {

ParsedAnswer<Nimbo::NimboADSResult> ParseNimboADSResult(std::string_view text) {
  return ParseWith<Nimbo::NimboADSResult>(text, [](AnswerFields& fields, Nimbo::NimboADSResult& record) {
    fields.Int32("code", record.code);
    fields.Text("msg", record.msg);
    fields.Text("data", record.data);
  });
}

ParsedAnswer<Mivo::MivoIAPResult> ParseMivoIAPResult(std::string_view text) {
  return ParseWith<Mivo::MivoIAPResult>(text, [](AnswerFields& fields, Mivo::MivoIAPResult& record) {
    fields.Flag("isSuccess", record.isSuccess);
    fields.Int32("code", record.code);
    fields.Text("msg", record.msg);
  });
}

ParsedAnswer<Mivo::MivoOAuthResult> ParseMivoOAuthResult(std::string_view text) {
  return ParseWith<Mivo::MivoOAuthResult>(text, [](AnswerFields& fields, Mivo::MivoOAuthResult& record) {
    fields.Flag("isSuccess", record.isSuccess);
    if (const Json* info = fields.Object("info")) {
      AnswerFields inner(*info);
      inner.Int32("user_id", record.info.user_id);
      inner.Text("oauth_token", record.info.oauth_token);
      inner.Text("nick_name", record.info.nick_name);
      inner.Text("user_account", record.info.user_account);
      inner.Text("oauth_token_expire", record.info.oauth_token_expire);
      fields.Absorb(inner, "info");
    }
    fields.Int32("code", record.code);
    fields.Text("msg", record.msg);
  });
}

}  // namespace Popvale
