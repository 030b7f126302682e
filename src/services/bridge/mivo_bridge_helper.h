#pragma once
// The service object through which the game logs in, pays, sends analytics records and reads remote settings.
// OnStart runs the start steps given with SetStartSteps (analytics initialisation, then the first advert
// requests), then subscribes the login, advert and purchase answer handlers (once). Answers come through
// HostMessageReceiver on the main thread. The account (user id and token) is empty until the first successful
// login answer to a login this object asked for; neither it, the device id nor the raw answer is ever logged.

#include <cstdint>
#include <functional>
#include <string>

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
  // Handles advert answers (the advert service sets it; without one they are only logged).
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

  bool GetFireBaseVersionName();
  bool GetFireBaseRecommendConfig();
  bool GetFireBaseForceConfig();

 private:
  void OnLoginAnswer(const Mivo::MivoOAuthResult& result);
  void OnPayAnswer(const Mivo::MivoIAPResult& result);
  void OnAdsAnswer(const Nimbo::NimboADSResult& result);

  std::string mUserId;
  std::string mToken;
  bool loginPending_ = false;
  bool subscribed_ = false;
  MivoStartSteps startSteps_;
  PayManager payManager_{*this};
  MulticastEvent<Mivo::MivoOAuthResult>::HandlerId oauthHandler_ = 0;
  MulticastEvent<Mivo::MivoIAPResult>::HandlerId iapHandler_ = 0;
  MulticastEvent<Nimbo::NimboADSResult>::HandlerId adsHandler_ = 0;
};

}  // namespace Popvale
