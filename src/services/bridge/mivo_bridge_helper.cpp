#include "services/bridge/mivo_bridge_helper.h"

#include "platform/core/log.h"
#include "services/bridge/android_bridge.h"
#include "services/bridge/host_message_receiver.h"

namespace Popvale {

MivoBridgeHelper& MivoBridgeHelper::Instance() {
  static MivoBridgeHelper instance;
  return instance;
}

MivoBridgeHelper::MivoBridgeHelper() = default;

MivoBridgeHelper::~MivoBridgeHelper() {
  if (!subscribed_) return;
  HostMessageReceiver::OnMivoOAuthEvent.Remove(oauthHandler_);
  HostMessageReceiver::OnMivoIAPEvent.Remove(iapHandler_);
  HostMessageReceiver::OnNimboADSEvent.Remove(adsHandler_);
}

void MivoBridgeHelper::OnStart() {
  if (startSteps_.InitAnalytics) startSteps_.InitAnalytics();
  if (startSteps_.StartAdverts) startSteps_.StartAdverts();
  if (subscribed_) return;
  subscribed_ = true;
  oauthHandler_ =
      HostMessageReceiver::OnMivoOAuthEvent.Add([this](const Mivo::MivoOAuthResult& result) { OnLoginAnswer(result); });
  adsHandler_ =
      HostMessageReceiver::OnNimboADSEvent.Add([this](const Nimbo::NimboADSResult& result) { OnAdsAnswer(result); });
  iapHandler_ =
      HostMessageReceiver::OnMivoIAPEvent.Add([this](const Mivo::MivoIAPResult& result) { OnPayAnswer(result); });
}

void MivoBridgeHelper::QuickLogin() {
  engine::Log::Debug("匿名登录");
  loginPending_ = true;
  Mivo::OAuthAndroidBridge::DoQuickLogin();
}

void MivoBridgeHelper::Login() {
  loginPending_ = true;
  Mivo::OAuthAndroidBridge::DoLogin(false);
}

void MivoBridgeHelper::QuickLoginGoogle() {
  loginPending_ = true;
  Mivo::OAuthAndroidBridge::RefreshOAuthToken(mUserId);
}

void MivoBridgeHelper::OnLoginAnswer(const Mivo::MivoOAuthResult& result) {
  if (!loginPending_) {
    engine::Log::Debug("MivoBridgeHelper: a login answer with no login asked; ignored");
    return;
  }
  loginPending_ = false;
  if (result.isSuccess) {
    engine::Log::Debug("Login Success");
    mUserId = std::to_string(result.info.user_id);
    mToken = result.info.oauth_token;
    engine::Log::Debug("nick name: " + result.info.nick_name);
  } else {
    engine::Log::Debug("Login Failed");
    engine::Log::Debug("code: " + std::to_string(result.code) + " msg: " + result.msg);
  }
}

void MivoBridgeHelper::DoPay(const std::string& rechargeId) {
  Mivo::IAPAndroidBridge::DoPay(Mivo::MivoPayInfo{mUserId, mToken, rechargeId, ""});
}

void MivoBridgeHelper::OnPayAnswer(const Mivo::MivoIAPResult& result) {
  if (!payManager_.Settle(result.isSuccess)) {
    engine::Log::Debug("MivoBridgeHelper: a purchase answer with no purchase waiting; ignored");
    return;
  }
  engine::Log::Debug(result.isSuccess ? "支付成功" : "支付失败");
}

void MivoBridgeHelper::OnAdsAnswer(const Nimbo::NimboADSResult& result) {
  if (AdsAnswerHandler) AdsAnswerHandler(result);
}

void MivoBridgeHelper::SendEvent(const std::string& nimboName, const std::string& EventID, const std::string& param) {
  Nimbo::NimboAndroidBridge::LogEvent(Nimbo::NimboLogEventInfo{nimboName, EventID, param});
}

void MivoBridgeHelper::SetSharedProperties(const std::string& EventID, const std::string& param) {
  Nimbo::NimboAndroidBridge::SetSharedProperties(Nimbo::NimboLogEventInfo{"", EventID, param});
}

void MivoBridgeHelper::SendEmail() {
  engine::Log::Debug("发邮件");
  Nimbo::NimboAndroidBridge::sendEmail(kSupportEmailAddress, "", "");
}

void MivoBridgeHelper::QuickRate() {
  engine::Log::Debug("快速评价");
  Nimbo::NimboAndroidBridge::gotoReview();
}

bool MivoBridgeHelper::GetFireBaseVersionName() {
  engine::Log::Debug("获取FireBase版本号配置");
  const std::string remote = Nimbo::NimboAndroidBridge::getRemoteString("config_version_name");
  return remote.empty() || remote != kAppVersionName;
}

bool MivoBridgeHelper::GetFireBaseRecommendConfig() {
  engine::Log::Debug("获取FireBase推荐更新配置");
  return Nimbo::NimboAndroidBridge::getRemoteString("config_recommanded_update") == "1";
}

bool MivoBridgeHelper::GetFireBaseForceConfig() {
  engine::Log::Debug("获取FireBase强制更新配置");
  return Nimbo::NimboAndroidBridge::getRemoteString("config_mandatory_update") == "1";
}

}  // namespace Popvale
