#pragma once
// The host SDK as the window game has it: the desktop host (platform/host/headless_host.h) installed for the
// process, with its data folder beside the save and its settings in <assets>/Settings/Host.json, and its adverts
// drawn over the game by an AdvertOverlay on the UI root of the engine being shown. A game that replaces its
// engine (one per level) attaches the new one; an advert up on the old engine then ends as the host says
// (advert_host.h).
//
// The host counts its frames once per window frame: the game's receiver object does it when the scene has one
// (services/host_receiver_object.h), AfterFrame otherwise.
//
// Debug keys (only with --debug-keys), through the game's own advertising manager (ThirdAdManager), as the popups
// that offer adverts call it; each outcome is one line:
//   F6   a rewarded video (the one the manager has loaded since the terms were accepted; none ready: "paid nothing")
//   F7   an interstitial, with the weight that shows one when the pacing allows
//   F8   show the banner, or close it when it is shown
// While a full-window advert is up it takes every key, so these wait until it has gone.

#include <memory>
#include <string>

namespace engine {
class Engine;
}
namespace engine::host {
class AdvertOverlay;
class HeadlessHost;
class HostSdk;
}  // namespace engine::host

namespace app {

class WindowHost {
 public:
  // savePath: the preference file (the host keeps its data in the same folder); assetsRoot: "" for the game's.
  WindowHost(const std::string& savePath, const std::string& assetsRoot, bool debugKeys);
  // Installs a host made elsewhere (the window game's, app/host_setup.h: script, analytics file, opener).
  WindowHost(std::shared_ptr<engine::host::HeadlessHost> host, bool debugKeys);
  // Puts back the host that was installed before.
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Draws the adverts on this engine's UI root from now on.
  void Attach(engine::Engine& engine);
  // Draws them nowhere (before the engine attached goes); an advert up then ends as the host says.
  void Detach();
  // Call between frames with the engine that ran the frame: counts the host's frame, handles the debug keys.
  void AfterFrame(engine::Engine& engine);

  engine::host::HeadlessHost& Host() { return *host_; }
  const engine::host::AdvertOverlay* Overlay() const { return overlay_.get(); }

 private:
  std::shared_ptr<engine::host::HeadlessHost> host_;
  std::shared_ptr<engine::host::HostSdk> previous_;
  std::unique_ptr<engine::host::AdvertOverlay> overlay_;
  bool debugKeys_ = false;
};

}  // namespace app
