// Answers the game must survive: each changes nothing but one debug line and raises no event.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "services/bridge/host_message_receiver.h"
#include "services/bridge/mivo_bridge_helper.h"
#include "services/host_fixture.h"

namespace Popvale {
namespace {

using testing::HostTest;

// Malformed, unrequested, repeated and excessive answers are pushed into the receiver to show that
// they can't raise events or change the account or an order. A table of bad texts is delivered
// through the entry point each case names, and one frame is stepped to process it. The later tests
// send well-formed answers at the wrong time or in great number, with a bridge started to hold the
// login and order state. Handlers count what gets through.
enum class To { OAuth, IAP, Ads };

struct HostileCase {
  const char* what;
  To receiver;
  std::string text;
};

// Maps each case to its entry point, since the three answer kinds have different fields and a text
// has to be judged as the kind it claims to be.
void Deliver(To receiver, const std::string& text) {
  switch (receiver) {
    case To::OAuth: return HostMessageReceiver::java_MivoOAuthMessage(text);
    case To::IAP: return HostMessageReceiver::java_MivoIAPMessage(text);
    case To::Ads: return HostMessageReceiver::java_NimboADSMessage(text);
  }
}

// A complete login answer with a valid id and token, so when it is ignored, the reason can only be
// that no login was asked for.
const char* kLoginSuccess =
    R"({"isSuccess":true,"info":{"user_id":5,"oauth_token":"t","nick_name":"n","user_account":"","oauth_token_expire":""},"code":0,"msg":""})";

class HostileAnswers : public HostTest {};

TEST_F(HostileAnswers, RaiseNoEventAndLogOneLine) {
  std::string huge = R"({"code":35,"msg":")";
  // The text is well formed JSON with a filler of 10,485,760 characters, so apart from its length
  // it looks like an ordinary answer. In the table below, 2^40 would turn into 0 if cut to 32
  // bits, and -2147483649 is one below the smallest int32.
  huge.append(10 * 1024 * 1024, 'x').append(R"(","data":""})");
  const HostileCase cases[] = {
      {"truncated JSON", To::Ads, R"({"code":35,"msg":"ok","da)"},
      {"empty text", To::IAP, ""},
      {"not an object", To::Ads, R"([35,"ok",""])"},
      {"code as a string", To::Ads, R"({"code":"35","msg":"","data":""})"},
      {"flag as a string", To::IAP, R"({"isSuccess":"true","code":0,"msg":""})"},
      {"code of 2^40", To::Ads, R"({"code":1099511627776,"msg":"","data":""})"},
      {"code below int32", To::IAP, R"({"isSuccess":true,"code":-2147483649,"msg":""})"},
      {"code as a fraction", To::Ads, R"({"code":35.5,"msg":"","data":""})"},
      {"missing field", To::Ads, R"({"code":35,"msg":""})"},
      {"user id of 2^40", To::OAuth,
       R"({"isSuccess":true,"info":{"user_id":1099511627776,"oauth_token":"t","nick_name":"","user_account":"","oauth_token_expire":""},"code":0,"msg":""})"},
      {"info as a text", To::OAuth, R"({"isSuccess":true,"info":"x","code":0,"msg":""})"},
      {"info without its token", To::OAuth,
       R"({"isSuccess":true,"info":{"user_id":5,"nick_name":"","user_account":"","oauth_token_expire":""},"code":0,"msg":""})"},
      {"login without a flag", To::OAuth,
       R"({"info":{"user_id":5,"oauth_token":"t","nick_name":"n","user_account":"","oauth_token_expire":""},"code":0,"msg":""})"},
      {"10 MB text", To::Ads, huge},
  };
  int raised = 0;
  Subscribe(HostMessageReceiver::OnNimboADSEvent, [&](const Nimbo::NimboADSResult&) { ++raised; });
  Subscribe(HostMessageReceiver::OnMivoIAPEvent, [&](const Mivo::MivoIAPResult&) { ++raised; });
  Subscribe(HostMessageReceiver::OnMivoOAuthEvent, [&](const Mivo::MivoOAuthResult&) { ++raised; });
  for (const HostileCase& c : cases) {
    // A fresh capture for each case keeps the line count per answer, not a running total.
    engine::LogCapture log;
    Deliver(c.receiver, c.text);
    Frames(1);
    EXPECT_EQ(raised, 0) << c.what;
    // The receiver's line plus the one saying why the answer was dropped.
    EXPECT_EQ(log.LineCount(), 2) << c.what << "\n" << log.Text().substr(0, 400);
    EXPECT_TRUE(log.Contains("dropped the answer")) << c.what;
    // The limit shows that the dropped text isn't copied into the log, which matters most for the
    // 10 MB case.
    EXPECT_LT(log.Text().size(), 1000u) << c.what;
  }
}

TEST_F(HostileAnswers, AnAnswerToNothingAskedChangesNothing) {
  MivoBridgeHelper bridge;
  bridge.OnStart();
  int paid = 0;
  HostMessageReceiver::java_MivoOAuthMessage(kLoginSuccess);
  HostMessageReceiver::java_MivoIAPMessage(R"({"isSuccess":true,"code":0,"msg":""})");
  Frames(1);
  // The stray success arrived before any QuickLogin, so neither the id 5 nor the token "t" may be
  // taken over.
  EXPECT_EQ(bridge.UserId(), "");
  EXPECT_FALSE(bridge.HasToken());
  // A later purchase is settled by its own answer, not by the stray one before it.
  bridge.Payments().Pay("gem_1", [&](bool success) { paid += success ? 10 : 1; });
  Frames(1);
  EXPECT_EQ(paid, 1);  // the desktop host's answer: a failure
}

TEST_F(HostileAnswers, TheSameAnswerAHundredTimesSettlesOnce) {
  MivoBridgeHelper bridge;
  bridge.OnStart();
  int calls = 0;
  bridge.Payments().Pay("gem_1", [&](bool) { ++calls; });
  for (int copy = 0; copy < 100; ++copy)
    HostMessageReceiver::java_MivoIAPMessage(R"({"isSuccess":true,"code":0,"msg":""})");
  Frames(3);
  // Neither the other 99 copies nor the host's own answer to the order may run the callback again.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(bridge.Payments().OrderPending());

  bridge.QuickLogin();
  for (int copy = 0; copy < 100; ++copy) {
    HostMessageReceiver::java_MivoOAuthMessage(
        R"({"isSuccess":false,"info":{"user_id":0,"oauth_token":"","nick_name":"","user_account":"","oauth_token_expire":""},"code":1,"msg":""})");
  }
  Frames(2);  // the failures settle the login; the host's success that follows is an answer to nothing asked
  // The id stays empty only if the first failure closed the request; a login still open would have
  // taken the id from the host's later success.
  EXPECT_EQ(bridge.UserId(), "");
}

TEST_F(HostileAnswers, AFloodOfAnswersIsBounded) {
  int raised = 0;
  Subscribe(HostMessageReceiver::OnNimboADSEvent, [&](const Nimbo::NimboADSResult&) { ++raised; });
  engine::LogCapture log;  // a thousand lines kept off the terminal
  // Fifty answers beyond the limit are sent without stepping a frame, so nothing drains in
  // between. The queue stops at its limit and the surplus is dropped.
  for (std::size_t copy = 0; copy < HostMessageReceiver::kMaxQueuedAnswers + 50; ++copy) {
    HostMessageReceiver::java_NimboADSMessage(R"({"code":36,"msg":"","data":""})");
  }
  EXPECT_EQ(HostMessageReceiver::QueuedAnswers(), HostMessageReceiver::kMaxQueuedAnswers);
  Frames(1);
  // One frame empties the whole queue, so every answer that was kept is raised and none of the
  // surplus is.
  EXPECT_EQ(raised, static_cast<int>(HostMessageReceiver::kMaxQueuedAnswers));
  EXPECT_TRUE(log.Contains("too many answers waiting"));
}

}  // namespace
}  // namespace Popvale
