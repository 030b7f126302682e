#include "app/window_host.h"

#include <filesystem>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/host/advert_overlay.h"
#include "platform/host/headless_host.h"
#include "platform/input/input.h"
#include "platform/resources/resources.h"
#include "platform/scene/world.h"
#include "services/bridge/android_bridge.h"
#include "services/bridge/bridge_records.h"
#include "services/bridge/host_receiver_object.h"

namespace app {

namespace {

constexpr const char* kRewardVideoType = "rewardVideo";
constexpr const char* kInterstitialType = "interstitial";
constexpr const char* kBannerType = "banner";

void AskHost(const char* type, const char* extra) {
  Nimbo::NimboAndroidBridge::ShowAd(Nimbo::NimboADSInfo{type, "", extra, type});
}

engine::host::HeadlessHostOptions WindowHostOptions(const std::string& savePath, const std::string& assetsRoot) {
  engine::host::HeadlessHostOptions options;
  options.dataFolder = std::filesystem::path(savePath).parent_path().string();
  const std::string assets = assetsRoot.empty() ? engine::DefaultAssetsRoot() : assetsRoot;
  options.settingsPath = (std::filesystem::path(assets) / "Settings" / "Host.json").string();
  return options;
}

}  // namespace

WindowHost::WindowHost(const std::string& savePath, const std::string& assetsRoot, bool debugKeys)
    : WindowHost(std::make_shared<engine::host::HeadlessHost>(WindowHostOptions(savePath, assetsRoot)), debugKeys) {}

WindowHost::WindowHost(std::shared_ptr<engine::host::HeadlessHost> host, bool debugKeys)
    : host_(std::move(host)), debugKeys_(debugKeys) {
  previous_ = engine::host::InstallHost(host_);
}

WindowHost::~WindowHost() {
  overlay_.reset();
  engine::host::InstallHost(std::move(previous_));
}

void WindowHost::Attach(engine::Engine& engine) {
  overlay_.reset();
  overlay_ = std::make_unique<engine::host::AdvertOverlay>(engine.GetUi(), host_->Adverts());
}

void WindowHost::Detach() { overlay_.reset(); }

void WindowHost::AfterFrame(engine::Engine& engine) {
  if (!engine.GetWorld().FindObjectOfType<Popvale::HostReceiverObject>()) engine::host::HostFrame();
  engine::host::AdvertHost& adverts = host_->Adverts();
  if (showVideoWhenLoaded_ && adverts.VideoLoaded()) {
    showVideoWhenLoaded_ = false;
    AskHost(kRewardVideoType, "1");
  }
  if (showInterstitialWhenLoaded_ && adverts.InterstitialLoaded()) {
    showInterstitialWhenLoaded_ = false;
    AskHost(kInterstitialType, "1");
  }
  if (!debugKeys_) return;
  const engine::Input& input = engine.GetInput();
  if (input.GetKeyDown(engine::Key::F6)) {
    AskHost(kRewardVideoType, "0");
    showVideoWhenLoaded_ = true;
  }
  if (input.GetKeyDown(engine::Key::F7)) {
    AskHost(kInterstitialType, "0");
    showInterstitialWhenLoaded_ = true;
  }
  if (input.GetKeyDown(engine::Key::F8)) AskHost(kBannerType, adverts.BannerShown() ? "2" : "0");
}

}  // namespace app
