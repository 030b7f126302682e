/*
 * Turns the game's advert requests into calls on one bridge. The bridge holds the readiness flags
 * and the result callbacks, while this class keeps the pacing weight and the time of the last
 * interstitial. Awake has to come first: it loads the settings and sets the bridge pointer, which
 * the other methods use without a null check. Both full-screen forms follow the same order: test
 * readiness, clear the flag, store the callback, then ask the bridge to show.
 */
#include "services/ads/third_ad_manager.h"

#include <cmath>
#include <utility>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "services/analytics/analy_helper.h"
#include "services/analytics/sensers_helper.h"
#include "services/bridge/mivo_bridge_helper.h"

namespace Popvale {

namespace {

const char* TrueOrFalse(bool flag) { return flag ? "True" : "False"; }

}  // namespace

void ThirdAdManager::Awake() {
  settings_ = AdvertSettings::Load(GetEngine().GetResources());
  // Comes after the load because UseBridge hands settings_ on to the bridge.
  UseBridge(MivoBridgeHelper::Instance());
}

void ThirdAdManager::UseBridge(MivoBridgeHelper& bridge) {
  // Passing the current bridge again skips this; its sender is simply replaced below.
  if (bridge_ != nullptr && bridge_ != &bridge) bridge_->AdsEventSender = nullptr;
  bridge_ = &bridge;
  bridge.SetAdvertSettings(settings_);
  // The bridge lives for the process, this service only as long as its world: the route checks it still exists.
  bridge.AdsEventSender = [self = engine::Ref<ThirdAdManager>(this)](std::string_view eventID) {
    // Once this component is gone the reference yields null and the event is dropped.
    if (ThirdAdManager* ads = self.Get()) AnalyHelper::Instance(ads->GetGameObject()->GetWorld())->SendMessage(eventID);
  };
}

double ThirdAdManager::Now() const { return GetEngine().GetTime().realtimeSinceStartup; }

void ThirdAdManager::OnStart() {
  bridge_->GetRewardAD();
  bridge_->GetInterAD();
}

void ThirdAdManager::ShowBannerAd(std::string_view banner_scene_id, std::string_view banner_scene_name) {
  engine::Log::Debug("加载BannerAD");
  SensersHelper::Instance(GetGameObject()->GetWorld())->OnBannerShow(banner_scene_id, banner_scene_name);
  bridge_->BannerScene = std::string(banner_scene_id);
  bridge_->ShowBanner();
}

void ThirdAdManager::CloseBannerAd(std::string_view banner_scene_id, std::string_view banner_scene_name) {
  engine::Log::Debug("关闭BannerAD");
  SensersHelper::Instance(GetGameObject()->GetWorld())->OnBannerHide(banner_scene_id, banner_scene_name);
  bridge_->CloseBanner();
}

void ThirdAdManager::ShowVideoAd(const ThirdAdOP& op, VideoCallback callback) {
  engine::World& world = GetGameObject()->GetWorld();
  AnalyHelper::Instance(world)->SendMessage("Ad_Btn_" + op.name);
  SensersHelper::Instance(world)->OnVideoShow(op.sceneID, op.sceneName);
  engine::Log::Debug("展示视频广告");
  // Tested before readiness because the bridge has a single callback slot: storing a second
  // request there would replace the callback of the video still on screen.
  if (bridge_->RewardVideoShowing()) {
    engine::Log::Debug("ThirdAdManager: another rewarded video is still showing; this request fails at once");
    if (callback) callback(false, kNoVideoCode);
    return;
  }
  if (!IsVideoReady()) {
    engine::Log::Debug("视频广告没有准备好");
    if (callback) callback(false, kNoVideoCode);
    return;
  }
  // Flag and callback are set before the show call, so an answer arriving during that call finds
  // its callback and is not overwritten afterwards.
  bridge_->RewardADReady = false;
  bridge_->RewardADAction = std::move(callback);
  bridge_->ShowRewardAD();
}

bool ThirdAdManager::IsVideoReady() const {
  engine::Log::Debug(std::string("视频广告是否已准备好:") + TrueOrFalse(bridge_->RewardADReady));
  return bridge_->RewardADReady;
}

bool ThirdAdManager::IsInterADReady() const {
  engine::Log::Debug(std::string("插页广告是否已准备好:") + TrueOrFalse(bridge_->InterADReady));
  return bridge_->InterADReady;
}

bool ThirdAdManager::ShowInterstitialAd(float addWeight, std::function<void()> onClose) {
  // Leaves before the pacing, so a call made while nothing is loaded adds no weight.
  if (!IsInterADReady()) return false;
  const double now = Now();
  // The limit itself still counts as paused: after a show at 100 s, a call at 170 s adds nothing
  // and one at 170.5 s does.
  const bool paused = lastInterstitialAdTime && now - *lastInterstitialAdTime <= kInterstitialPauseSeconds;
  // A NaN sum would fail the comparison below and show an advert at once; minus infinity could
  // never climb back to the threshold.
  if (!paused && std::isfinite(addWeight)) interstitialAdWeight += addWeight;
  if (interstitialAdWeight < kInterstitialShowWeight) return false;
  // The excess is not carried over: 60 + 50 = 110 shows one and leaves 0. A sum under the
  // threshold stays for the next call.
  interstitialAdWeight = 0.0f;
  engine::Log::Debug("插页广告播放");
  lastInterstitialAdTime = now;
  bridge_->InterADReady = false;
  bridge_->InterstitialADAction = std::move(onClose);
  bridge_->ShowInterAD();
  return true;
}

bool ThirdAdManager::ShowInterstitialAd(float addWeight, std::string_view /*sceneId*/, std::string_view /*sceneName*/,
                                        std::function<void()> onClose) {
  return ShowInterstitialAd(addWeight, std::move(onClose));
}

}  // namespace Popvale
