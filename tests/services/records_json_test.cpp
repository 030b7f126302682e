// The JSON forms of the message records: keys in the stated order, unset texts as "".
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "services/bridge/bridge_records.h"

namespace Popvale {
namespace {

// Holds the JSON text of the bridge's message records to an exact form and reads it back. A table
// pairs a record's name with a closure that writes a filled record and the whole text expected;
// one loop compares them, and a failure prints the name. The second test passes written text on to
// the parsers and compares fields, so a writer and a parser that drift apart are caught even if
// each looks right alone.
struct JsonCase {
  const char* record;
  std::function<std::string()> write;
  const char* json;
};

TEST(BridgeRecords, EveryRecordWritesItsKeysInOrder) {
  const JsonCase cases[] = {
      {"NimboADSInfo",
       [] {
         return Nimbo::ToJson(Nimbo::NimboADSInfo{"reward", "id7", "", ""});
       },
       R"({"adType":"reward","adId":"id7","extra":"","instanceid":""})"},
      {"NimboADSResult",
       [] {
         return Nimbo::ToJson(Nimbo::NimboADSResult{35, "done", ""});
       },
       R"({"code":35,"msg":"done","data":""})"},
      {"NimboLogEventInfo",
       [] {
         // The event parameter is itself JSON but travels as text, so its quotes must be escaped:
         // {"a":1} comes out as "{\"a\":1}", not as a nested object.
         return Nimbo::ToJson(Nimbo::NimboLogEventInfo{"Sensors", "GameStart", R"({"a":1})"});
       },
       R"({"nimboName":"Sensors","eventType":"GameStart","eventParam":"{\"a\":1}"})"},
      {"NimboRemoteConfig",
       [] {
         return Nimbo::ToJson(Nimbo::NimboRemoteConfig{"fetch", ""});
       },
       R"({"method":"fetch","param":""})"},
      {"NimboCSUserInfo",
       [] {
         return Nimbo::ToJson(Nimbo::NimboCSUserInfo{"u", "", "Popvale", "1.0.0", "", "desk"});
       },
       R"({"userid":"u","userAccount":"","gameName":"Popvale","gameVersion":"1.0.0","userAccounts":"","channel":"desk"})"},
      {"NimboCustomerService",
       [] {
         // Here the parameter is a record, so it is written as a nested object without escaping.
         return Nimbo::ToJson(Nimbo::NimboCustomerService{"open", Nimbo::NimboCSUserInfo{"u", "", "", "", "", ""}});
       },
       R"({"method":"open","param":{"userid":"u","userAccount":"","gameName":"","gameVersion":"","userAccounts":"","channel":""}})"},
      {"MivoPayInfo",
       [] {
         return Mivo::ToJson(Mivo::MivoPayInfo{"42", "tok", "gem_1", ""});
       },
       R"({"user_id":"42","token":"tok","recharge_id":"gem_1","pay_channel":""})"},
      {"MivoIAPResult",
       [] {
         return Mivo::ToJson(Mivo::MivoIAPResult{true, 0, "ok"});
       },
       R"({"isSuccess":true,"code":0,"msg":"ok"})"},
      {"MivoOAuthInfo",
       [] {
         // This user_id is a number and is written bare as 7, while the one in MivoPayInfo is text
         // and keeps its quotes.
         return Mivo::ToJson(Mivo::MivoOAuthInfo{7, "t", "Nick", "", ""});
       },
       R"({"user_id":7,"oauth_token":"t","nick_name":"Nick","user_account":"","oauth_token_expire":""})"},
      {"MivoOAuthResult",
       [] {
         // Empty braces give an info with user_id 0 and empty texts; it is still written with all
         // its keys rather than as null.
         return Mivo::ToJson(Mivo::MivoOAuthResult{false, {}, 3, "no", ""});
       },
       R"({"isSuccess":false,"info":{"user_id":0,"oauth_token":"","nick_name":"","user_account":"","oauth_token_expire":""},"code":3,"msg":"no","data":""})"},
  };
  for (const JsonCase& c : cases) EXPECT_EQ(c.write(), c.json) << c.record;
}

TEST(BridgeRecords, AnswersReadBackWhatWasWritten) {
  // The minus sign and the quote inside the message must both survive writing and parsing.
  const auto ads = ParseNimboADSResult(Nimbo::ToJson(Nimbo::NimboADSResult{-7, "m\"sg", "d"}));
  ASSERT_TRUE(ads.record) << ads.reason;
  EXPECT_EQ(ads.record->code, -7);
  EXPECT_EQ(ads.record->msg, "m\"sg");
  EXPECT_EQ(ads.record->data, "d");

  // 2147483647 is the largest signed 32-bit value, so a reader that went through a float would
  // change it.
  const auto iap = ParseMivoIAPResult(Mivo::ToJson(Mivo::MivoIAPResult{true, 2147483647, "ok"}));
  ASSERT_TRUE(iap.record) << iap.reason;
  EXPECT_TRUE(iap.record->isSuccess);
  EXPECT_EQ(iap.record->code, 2147483647);

  const auto oauth =
      ParseMivoOAuthResult(Mivo::ToJson(Mivo::MivoOAuthResult{true, {9, "tok", "Nick", "acc", "exp"}, 0, "", ""}));
  ASSERT_TRUE(oauth.record) << oauth.reason;
  EXPECT_EQ(oauth.record->info.user_id, 9);
  EXPECT_EQ(oauth.record->info.oauth_token, "tok");
  EXPECT_EQ(oauth.record->info.oauth_token_expire, "exp");
  // The receiver fills `data` with the whole text; an answer may leave it out.
  EXPECT_TRUE(
      ParseMivoOAuthResult(
          R"({"isSuccess":false,"info":{"user_id":0,"oauth_token":"","nick_name":"","user_account":"","oauth_token_expire":""},"code":1,"msg":""})")
          .record);
}

}  // namespace
}  // namespace Popvale
