/*
 * Sends the game's login, purchase, advert, analytics and settings requests to the Android bridge
 * classes and turns the later answers into state and callbacks. Requests return nothing; their
 * answers come back through the HostMessageReceiver events, to which OnStart subscribes. Flags
 * remember what was asked or shown, so an answer nobody is waiting for is logged and changes no
 * account or callback. Remote settings differ in that their text is returned directly by the call.
 */
#include "services/bridge/mivo_bridge_helper.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/host/host_call.h"
#include "services/bridge/ads_code.h"
#include "services/bridge/android_bridge.h"
#include "services/bridge/host_message_receiver.h"

namespace Popvale {

MivoBridgeHelper& MivoBridgeHelper::Instance() {
  static MivoBridgeHelper instance;
  return instance;
}

MivoBridgeHelper::MivoBridgeHelper() = default;

// The handlers capture this object and the events are class-wide, so they must be removed before
// it goes away or a later raise would call into a destroyed object.
MivoBridgeHelper::~MivoBridgeHelper() {
  if (!subscribed_) return;
  HostMessageReceiver::OnMivoOAuthEvent.Remove(oauthHandler_);
  HostMessageReceiver::OnMivoIAPEvent.Remove(iapHandler_);
  HostMessageReceiver::OnNimboADSEvent.Remove(adsHandler_);
}

// May run again: the start steps repeat, while the subscription is made once so that no answer is
// handled twice. The host check comes first, because after StartAdverts it would wipe the flags of
// requests just made to the new host. Subscribing last loses no answer, since answers wait in the
// receiver's queue until its Update.
void MivoBridgeHelper::OnStart() {
  ForgetAdvertsOfAnotherHost();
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

void MivoBridgeHelper::ForgetAdvertsOfAnotherHost() {
  const std::uint64_t host = engine::host::HostGeneration();
  if (host == startedHost_) return;
  startedHost_ = host;
  if (RewardADReady || InterADReady || rewardVideoRequested_ || rewardVideoShowing_ || interstitialShowing_) {
    engine::Log::Debug("MivoBridgeHelper: another host; what the last one had loaded or was asked is forgotten");
  }
  // Cleared before any callback runs, so that a callback which calls GetRewardAD reaches the new
  // host instead of being refused for the old one's video.
  RewardADReady = false;
  InterADReady = false;
  rewardVideoRequested_ = false;
  // What the old host was showing can no longer end: a video's requester hears that it paid nothing, an
  // interstitial's that it was closed.
  if (rewardVideoShowing_) EndRewardVideo(false, Nimbo::AdsCode::RESULT_CODE_FULLSCREENVIDEO_AdsShown);
  // The stored action is discarded even when no interstitial was showing; it is called only if one
  // was.
  const auto closeAction = std::exchange(InterstitialADAction, nullptr);
  const bool interstitialWasShowing = std::exchange(interstitialShowing_, false);
  if (interstitialWasShowing && closeAction) closeAction();
}

// All three login calls raise the same loginPending_ flag and the first answer lowers it, so two
// calls made before an answer still accept just one.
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

// A failed login leaves the user id and token of an earlier successful one in place.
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

// Before a successful login the user id and token go out empty. This only sends the request;
// payManager_ knows whether a purchase is waiting, and OnPayAnswer asks it.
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

// The advert type fills both adType and instanceid. The extra text tells requests of one type
// apart: "0" loads a video or interstitial or shows the banner, "1" shows a loaded one, "2" closes
// the banner.
void MivoBridgeHelper::SendAdRequest(const char* logLine, const char* adType, const std::string& adId,
                                     const char* extra) {
  engine::Log::Debug(logLine);
  Nimbo::NimboAndroidBridge::ShowAd(Nimbo::NimboADSInfo{adType, adId, extra, adType});
}

void MivoBridgeHelper::ShowBanner() { SendAdRequest("展示Banner广告", "banner", advertSettings_.bannerUnitId, "0"); }

void MivoBridgeHelper::CloseBanner() { SendAdRequest("关闭Banner广告", "banner", advertSettings_.bannerUnitId, "2"); }

void MivoBridgeHelper::GetInterAD() {
  SendAdRequest("申请插页广告", "interstitial", advertSettings_.interstitialUnitId, "0");
}

void MivoBridgeHelper::ShowInterAD() {
  // Set before the request goes out; without it OnAdsAnswer would ignore the dismissal and never
  // call the close action.
  interstitialShowing_ = true;
  SendAdRequest("展示插页广告", "interstitial", advertSettings_.interstitialUnitId, "1");
}

void MivoBridgeHelper::GetRewardAD() {
  if (rewardVideoRequested_ || RewardADReady) {
    engine::Log::Debug("MivoBridgeHelper: a rewarded video is asked for or ready already; no second request");
    return;
  }
  rewardVideoRequested_ = true;
  SendAdRequest("申请视频广告", "rewardVideo", advertSettings_.rewardVideoUnitId, "0");
}

void MivoBridgeHelper::ShowRewardAD() {
  rewardVideoShowing_ = true;
  SendAdRequest("展示视频广告", "rewardVideo", advertSettings_.rewardVideoUnitId, "1");
}

void MivoBridgeHelper::EndRewardVideo(bool success, int code) {
  if (!rewardVideoShowing_) {
    engine::Log::Debug("MivoBridgeHelper: a rewarded-video answer with no video shown; nothing is paid");
    return;
  }
  // The flag is lowered and the callback taken out before the call, so the callback may show
  // another video and store its own action without either being wiped afterwards.
  rewardVideoShowing_ = false;
  const auto action = std::exchange(RewardADAction, nullptr);
  if (action) action(success, code);
}

// Each answer carries one code, which is compared with each known code in turn; an unknown code
// changes nothing here and still reaches AdsAnswerHandler.
void MivoBridgeHelper::OnAdsAnswer(const Nimbo::NimboADSResult& result) {
  using Nimbo::AdsCode;
  const int code = result.code;
  engine::Log::Debug("MivoBridgeHelper: advert answer " + std::to_string(code));
  if (code == AdsCode::RESULT_CODE_AdsInitSuccess) engine::Log::Debug("广告系统初始化成功");
  if (code == AdsCode::RESULT_CODE_REWARDVIDEO_AdsLoaded) {
    engine::Log::Debug("奖励广告预加载完成");
    rewardVideoRequested_ = false;
    RewardADReady = true;
  }
  if (code == AdsCode::RESULT_CODE_REWARDVIDEO_AdsComplete) {
    engine::Log::Debug("奖励广告播放完成");
    EndRewardVideo(true, code);
    // RewardADReady is not lowered here, so this sends a request only if the flag was already
    // lowered elsewhere; otherwise it just logs.
    GetRewardAD();
  }
  // An error or a failed load ends the shown video when there is one, else it answers the request.
  const auto failRewardVideo = [&] {
    // With a request waiting and no video shown, both flags end up false and GetRewardAD asks
    // again. If a video was showing while another request waits, that request stays marked and no
    // second one is sent. A retry's answer comes through the queue, so repeated failures do not
    // recurse.
    RewardADReady = false;
    if (rewardVideoShowing_) {
      EndRewardVideo(false, code);
    } else {
      rewardVideoRequested_ = false;
    }
    GetRewardAD();
  };
  if (code == AdsCode::RESULT_CODE_REWARDVIDEO_AdsError) {
    engine::Log::Debug("奖励广告错误,再次获取");
    failRewardVideo();
  }
  if (code == AdsCode::RESULT_CODE_REWARDVIDEO_AdsSkipped) {
    engine::Log::Debug("提前退出,奖励广告播放未完成");
    EndRewardVideo(false, code);
    GetRewardAD();
  }
  // Despite its name this code is handled as a failed rewarded video, the same way as an error.
  if (code == AdsCode::RESULT_CODE_FULLSCREENVIDEO_AdsShown) {
    engine::Log::Debug("奖励广告获取失败,再次获取");
    failRewardVideo();
  }
  if (code == AdsCode::RESULT_CODE_INTERACTION_AdsPreLoadSuccessful) {
    engine::Log::Debug("插页广告预加载完成");
    InterADReady = true;
  }
  if (code == AdsCode::RESULT_CODE_INTERACTION_AdsDismissed) {
    engine::Log::Debug("插页广告被关闭");
    if (interstitialShowing_) {
      interstitialShowing_ = false;
      const auto action = std::exchange(InterstitialADAction, nullptr);
      if (action) action();
    } else {
      engine::Log::Debug("MivoBridgeHelper: an interstitial dismissed with none shown; nothing is called");
    }
  }
  if (code == AdsCode::RESULT_CODE_BANNER_AdsClicked) {
    // The analytics event goes out for every banner click, while the click action also needs a
    // scene name.
    if (AdsEventSender) AdsEventSender("banner_tap");
    if (!BannerScene.empty()) {
      const std::string scene = BannerScene;  // the action may show another banner
      engine::Log::Debug("Banner条被点击: 位置==>" + scene);
      // Works on a copy, so the action may replace BannerClickAction while it runs. Unlike the
      // reward and interstitial actions it stays stored for later clicks.
      if (const auto action = BannerClickAction) action(scene);
    }
  }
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

// Returns whether the remote version differs from the app's, not the name. It tests equality and
// not order: with "1.0" here, "1.0" gives false, while "1.1", "0.9" and an empty text give true.
bool MivoBridgeHelper::GetFireBaseVersionName() {
  engine::Log::Debug("获取FireBase版本号配置");
  const std::string remote = Nimbo::NimboAndroidBridge::getRemoteString("config_version_name");
  return remote.empty() || remote != kAppVersionName;
}

// Only the exact text "1" means yes, so an empty setting counts as no; the mandatory-update check
// below follows the same rule.
bool MivoBridgeHelper::GetFireBaseRecommendConfig() {
  engine::Log::Debug("获取FireBase推荐更新配置");
  return Nimbo::NimboAndroidBridge::getRemoteString("config_recommanded_update") == "1";
}

bool MivoBridgeHelper::GetFireBaseForceConfig() {
  engine::Log::Debug("获取FireBase强制更新配置");
  return Nimbo::NimboAndroidBridge::getRemoteString("config_mandatory_update") == "1";
}

}  // namespace Popvale
