#pragma once
// The service object through which the game logs in, pays, sends analytics records and reads remote settings.
// OnStart runs the start steps given with SetStartSteps (analytics initialisation, then the first advert
// requests), then subscribes the login, advert and purchase answer handlers (once). Answers come through
// HostMessageReceiver on the main thread. The account (user id and token) is empty until the first successful
// login answer to a login this object asked for; neither it, the device id nor the raw answer is ever logged.
//
// Adverts: the six requests send NimboADSInfo to the host with the unit id of their kind (SetAdvertSettings). The
// advert answer handler turns the host's answers into the readiness flags and callbacks below. A shown rewarded
// video or interstitial pays its callback once, from the answer that ends it: the callback is taken out of its
// field before it runs, and an ending answer with nothing shown calls nothing. At most one rewarded-video request
// waits for its answer at a time, and none is made while a video is ready, so a flood of ending answers cannot
// pile requests up on the host.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "services/bridge/advert_settings.h"
#include "services/bridge/bridge_records.h"
#include "services/bridge/multicast_event.h"
#include "services/bridge/pay_manager.h"

namespace Popvale {

// The address of the support mail (the settings popup's "contact us").
inline constexpr const char* kSupportEmailAddress = "support@popvale.example";
// The app's version text (the one the analytics shared properties carry), compared with the remote
// "config_version_name".
inline constexpr const char* kAppVersionName = "1.0";

// The steps of OnStart that belong to the advert and analytics services, run in this order when set.
struct MivoStartSteps {
  std::function<void()> InitAnalytics;  // AnalyHelper::InitFireBase
  std::function<void()> StartAdverts;   // ThirdAdManager::OnStart
};

class MivoBridgeHelper {
 public:
  // The process's instance, made on first use.
  static MivoBridgeHelper& Instance();

  MivoBridgeHelper();
  ~MivoBridgeHelper();
  MivoBridgeHelper(const MivoBridgeHelper&) = delete;
  MivoBridgeHelper& operator=(const MivoBridgeHelper&) = delete;

  // Advert state, read and written by the advert service.
  bool RewardADReady = false;
  bool InterADReady = false;
  std::string BannerScene;
  std::function<void(bool success, int code)> RewardADAction;
  std::function<void()> InterstitialADAction;
  std::function<void(const std::string&)> BannerClickAction;
  // Sends the analytics events of advert answers ("banner_tap"); the advert service sets it. Without one they
  // are dropped.
  std::function<void(std::string_view eventID)> AdsEventSender;
  // Told of every advert answer after this object's own advert answer handler has dealt with it (for tools and
  // tests that watch the answers); none by default.
  std::function<void(const Nimbo::NimboADSResult&)> AdsAnswerHandler;

  void SetStartSteps(MivoStartSteps steps) { startSteps_ = std::move(steps); }
  void OnStart();

  void QuickLogin();
  void Login();
  void QuickLoginGoogle();
  const std::string& UserId() const { return mUserId; }
  bool HasToken() const { return !mToken.empty(); }

  void DoPay(const std::string& rechargeId);
  PayManager& Payments() { return payManager_; }

  void SendEvent(const std::string& nimboName, const std::string& EventID, const std::string& param);
  void SetSharedProperties(const std::string& EventID, const std::string& param);
  void SendEmail();
  void QuickRate();

  // The unit ids the advert requests carry (empty until set).
  void SetAdvertSettings(AdvertSettings settings) { advertSettings_ = std::move(settings); }

  // The advert requests, each logging its line first.
  void ShowBanner();
  void CloseBanner();
  void GetInterAD();
  // Marks the interstitial as shown until the player dismisses it.
  void ShowInterAD();
  // Asks for the next rewarded video, unless a request already waits for its answer or a video is ready (then
  // only a debug line): an answer that ends a request can then only be that request's.
  void GetRewardAD();
  // Marks the rewarded video as shown until its answer (completed, skipped, error or failed) arrives.
  void ShowRewardAD();
  // A rewarded video was shown and its answer has not come yet.
  bool RewardVideoShowing() const { return rewardVideoShowing_; }
  // A rewarded-video request waits for the host's answer (loaded, error or failed).
  bool RewardVideoRequested() const { return rewardVideoRequested_; }

  bool GetFireBaseVersionName();
  bool GetFireBaseRecommendConfig();
  bool GetFireBaseForceConfig();

 private:
  void OnLoginAnswer(const Mivo::MivoOAuthResult& result);
  void OnPayAnswer(const Mivo::MivoIAPResult& result);
  void OnAdsAnswer(const Nimbo::NimboADSResult& result);
  // The answer that ends a shown rewarded video: takes the stored callback out and calls it once.
  void EndRewardVideo(bool success, int code);
  void SendAdRequest(const char* logLine, const char* adType, const std::string& adId, const char* extra);
  // At a start with a host other than the last start's: the advert state of the old host is dropped.
  void ForgetAdvertsOfAnotherHost();

  std::string mUserId;
  std::string mToken;
  bool loginPending_ = false;
  bool subscribed_ = false;
  bool rewardVideoShowing_ = false;
  bool rewardVideoRequested_ = false;
  bool interstitialShowing_ = false;
  std::uint64_t startedHost_ = 0;  // HostGeneration() at the last start
  AdvertSettings advertSettings_;
  MivoStartSteps startSteps_;
  PayManager payManager_{*this};
  MulticastEvent<Mivo::MivoOAuthResult>::HandlerId oauthHandler_ = 0;
  MulticastEvent<Mivo::MivoIAPResult>::HandlerId iapHandler_ = 0;
  MulticastEvent<Nimbo::NimboADSResult>::HandlerId adsHandler_ = 0;
};

}  // namespace Popvale
