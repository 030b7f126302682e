#pragma once
// The game-facing advert service: banners on popups, interstitials between levels paced by a weight, and rewarded
// videos that pay their requester through a callback. It drives the host bridge (MivoBridgeHelper), which sends
// the requests and turns the host's answers into the readiness flags and callbacks. A service singleton (created
// on first use, kept across scene loads); on creation it reads the advert unit ids (advert_settings.h), hands them
// to the process's bridge and gives the bridge its analytics route.
//
// Interstitial pacing runs on the engine's real time (seconds since start-up, never scaled, and untouched when the
// player sets the system clock): a call adds its weight only when more than 70 s have passed since the last
// interstitial shown (or none was shown yet); a weight of 100 or more shows one and resets the weight to 0.
//
// A rewarded video always answers its requester: once the video ends, or at once with
// (false, kNoVideoCode) when no video is ready or another requester's video is still showing.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/singleton_class.h"
#include "services/ads/interstitial_ads.h"
#include "services/bridge/ads_code.h"
#include "services/bridge/advert_settings.h"

namespace Popvale {

class MivoBridgeHelper;

// A rewarded-video request: the placement ("btn_watchVideo") and the scene it was asked from.
struct ThirdAdOP {
  ThirdAdOP(std::string n, std::string sID, std::string sN)
      : name(std::move(n)), sceneID(std::move(sID)), sceneName(std::move(sN)) {}
  std::string name;
  std::string sceneID;
  std::string sceneName;
};

class ThirdAdManager : public engine::SceneComponentOf<ThirdAdManager, SingletonClass<ThirdAdManager>>,
                       public InterstitialAds {
 public:
  static constexpr const char* typeName = "ThirdAdManager";
  static constexpr const char* kComponentName = "ThirdAdManager";
  // Real seconds after an interstitial during which calls add no weight.
  static constexpr double kInterstitialPauseSeconds = 70.0;
  // The weight at which an interstitial is shown.
  static constexpr float kInterstitialShowWeight = 100.0f;
  // The code a rewarded-video requester gets when no video could be had (the host's own answer for that).
  static constexpr int kNoVideoCode = Nimbo::AdsCode::RESULT_CODE_FULLSCREENVIDEO_AdsShown;

  using VideoCallback = std::function<void(bool success, int code)>;

  void Awake() override;

  // The bridge this service drives (the process's MivoBridgeHelper from creation on). It gets the unit ids and
  // the analytics route, which the bridge used before loses; the caller keeps it alive while it is used.
  void UseBridge(MivoBridgeHelper& bridge);

  // The progress store's stored weight, set at start-up; no advert rule reads it.
  float InterstitialAdBaseWeight() const { return interstitialAdBaseWeight; }
  void SetInterstitialAdBaseWeight(float weight) { interstitialAdBaseWeight = weight; }
  // Kept for the progress store; no operation reads it.
  float InterstitialAdAddWeight() const { return interstitialAdAddWeight; }
  void SetInterstitialAdAddWeight(float weight) { interstitialAdAddWeight = weight; }
  // The pacing counter.
  float InterstitialAdWeight() const { return interstitialAdWeight; }
  // Real time (seconds since start-up) of the last interstitial shown; none before the first.
  std::optional<double> LastInterstitialAdTime() const { return lastInterstitialAdTime; }

  // Asks for the first rewarded video, then the first interstitial.
  void OnStart();

  void ShowBannerAd(std::string_view banner_scene_id, std::string_view banner_scene_name);
  void CloseBannerAd(std::string_view banner_scene_id, std::string_view banner_scene_name);
  // Shows a rewarded video when one is ready and no other is showing; the callback hears how it ended, once.
  void ShowVideoAd(const ThirdAdOP& op, VideoCallback callback);
  bool IsVideoReady() const;
  bool IsInterADReady() const;
  // The pacing rule; true when an interstitial was asked for, and then onClose runs once when it is dismissed.
  // Otherwise onClose is dropped, neither stored nor called. A weight that is not a finite number adds nothing.
  bool ShowInterstitialAd(float addWeight, std::function<void()> onClose);
  // The progress store's form; the store reports the impression itself.
  bool ShowInterstitialAd(float addWeight, std::string_view sceneId, std::string_view sceneName,
                          std::function<void()> onClose) override;

 private:
  double Now() const;

  float interstitialAdBaseWeight = 0.0f;
  float interstitialAdAddWeight = 0.0f;
  float interstitialAdWeight = 0.0f;
  std::optional<double> lastInterstitialAdTime;
  AdvertSettings settings_;
  MivoBridgeHelper* bridge_ = nullptr;
};

}  // namespace Popvale
