/*
 * Puts a headless host in place as the process's current host for as long as the object lives,
 * then restores the one it replaced. Between Attach and Detach an advert overlay links an engine's
 * UI to that host's adverts. AfterFrame is the per-frame step: it may run the host's frame, then
 * turns debug keys into ad requests sent through the game's own ad manager.
 */
#include "app/window_host.h"

#include <filesystem>
#include <string>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/host/advert_overlay.h"
#include "platform/host/headless_host.h"
#include "platform/input/input.h"
#include "platform/resources/resources.h"
#include "platform/scene/world.h"
#include "platform/core/log.h"
#include "services/ads/third_ad_manager.h"
#include "services/host_receiver_object.h"

namespace app {

namespace {

// The debug keys' requests, named as the game's popups name theirs.
constexpr const char* kDebugPlacement = "btn_debugVideo";
constexpr const char* kDebugScene = "DebugKeys";

engine::host::HeadlessHostOptions WindowHostOptions(const std::string& savePath, const std::string& assetsRoot) {
  engine::host::HeadlessHostOptions options;
  // For "saves/a.xml" this gives "saves"; a bare file name gives an empty folder.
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
  // The replaced host is kept so the destructor can put it back; nested instances must therefore
  // end in reverse order of creation.
  previous_ = engine::host::InstallHost(host_);
}

WindowHost::~WindowHost() {
  overlay_.reset();
  engine::host::InstallHost(std::move(previous_));
}

void WindowHost::Attach(engine::Engine& engine) {
  // Without this reset, make_unique would build the new overlay while the old one still existed.
  overlay_.reset();
  overlay_ = std::make_unique<engine::host::AdvertOverlay>(engine.GetUi(), host_->Adverts());
}

void WindowHost::Detach() { overlay_.reset(); }

void WindowHost::AfterFrame(engine::Engine& engine) {
  // A world holding a HostReceiverObject gets no HostFrame call from here.
  if (!engine.GetWorld().FindObjectOfType<Popvale::HostReceiverObject>()) engine::host::HostFrame();
  if (!debugKeys_) return;
  const engine::Input& input = engine.GetInput();
  Popvale::ThirdAdManager* ads = nullptr;
  // Looked up on the first key press that needs it and reused within the frame, so idle frames
  // never call Instance.
  const auto manager = [&engine, &ads] {
    if (!ads) ads = Popvale::ThirdAdManager::Instance(engine.GetWorld());
    return ads;
  };
  if (input.GetKeyDown(engine::Key::F6)) {
    // The callback captures nothing, so it does not depend on this frame's locals.
    manager()->ShowVideoAd(Popvale::ThirdAdOP(kDebugPlacement, kDebugScene, kDebugScene), [](bool success, int code) {
      engine::Log::Info(std::string("F6: the rewarded video ") + (success ? "paid its reward" : "paid nothing") +
                        " (answer " + std::to_string(code) + ")");
    });
  }
  if (input.GetKeyDown(engine::Key::F7)) {
    const bool shown = manager()->ShowInterstitialAd(Popvale::ThirdAdManager::kInterstitialShowWeight,
                                                     [] { engine::Log::Info("F7: the interstitial was closed"); });
    if (!shown) engine::Log::Info("F7: no interstitial now (none loaded, or one was shown less than 70 s ago)");
  }
  if (input.GetKeyDown(engine::Key::F8)) {
    // The toggle asks the host, not a local flag, so it also follows banners opened or closed
    // elsewhere.
    if (host_->Adverts().BannerShown()) {
      manager()->CloseBannerAd(kDebugScene, kDebugScene);
    } else {
      manager()->ShowBannerAd(kDebugScene, kDebugScene);
    }
  }
}

}  // namespace app
