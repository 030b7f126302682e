#pragma once
// The desktop host each command runs with, made and installed in one place (the window, autoplay, shot):
//
//   play      answers by the host, a --host-script in their place; analytics lines appended to
//             <data folder>/analytics.jsonl; e-mail and the legal links opened with the desktop's opener
//   autoplay  the same host without drawing; with --analytics FILE the lines are kept and written to FILE when
//             the run ends; programs are never started (recorded only)
//   shot      the same host without drawing, no script and no analytics
//
// The data folder is the save's folder (where the anonymous account "host_account.json" is kept too); "" keeps
// the account in memory. The host's settings are <assets>/Settings/Host.json. The host's frame steps are run by
// the game's answer receiver (HostReceiverObject), which the managers carry and autoplay's harnesses are given;
// AddHostReceiver puts one in a world that has none (a single level played in the window).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "progression/popups/popup_ports.h"

namespace engine {
class World;
namespace host {
class AnalyticsMemory;
class HeadlessHost;
class HostSdk;
class SystemOpener;
}  // namespace host
}  // namespace engine

namespace app {

// The window's analytics file, in the data folder.
inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";

struct HostSetupOptions {
  std::string dataFolder;      // "" : the account in memory
  std::string assetsDir;       // "" : the shipped assets (for Settings/Host.json)
  std::string scriptPath;      // --host-script FILE.json; "" : the host's own answers
  std::string analyticsPath;   // a file the lines are appended to; "" : none
  bool keepAnalytics = false;  // keep the lines in memory (AnalyticsLines)
  bool startPrograms = false;  // start the desktop's opener for e-mail (the window only)
  int answerDelayFrames = 1;
  uint64_t seed = 1;
};

// A desktop host made for these options, not installed; nullptr when the script cannot be read, with `error` the
// one line to print ("popvale: --host-script FILE: why"). `kept` receives the memory the lines are kept in
// (keepAnalytics), when asked for.
std::shared_ptr<engine::host::HeadlessHost> MakeDesktopHost(
    const HostSetupOptions& options, std::string& error,
    std::shared_ptr<engine::host::AnalyticsMemory>* kept = nullptr);

// The host installed while this lives; the host that was installed before comes back when it goes. Buffered
// analytics lines are written when it goes.
class InstalledHost {
 public:
  // Makes and installs the host; nullptr when the script cannot be read, with `error` the one line to print
  // ("popvale: --host-script FILE: why").
  static std::unique_ptr<InstalledHost> Install(const HostSetupOptions& options, std::string& error);
  ~InstalledHost();
  InstalledHost(const InstalledHost&) = delete;
  InstalledHost& operator=(const InstalledHost&) = delete;

  engine::host::HeadlessHost& Host() { return *host_; }
  // The lines kept with keepAnalytics, each with its newline; "" without.
  std::string AnalyticsText() const;

 private:
  InstalledHost() = default;

  std::shared_ptr<engine::host::HeadlessHost> host_;
  std::shared_ptr<engine::host::HostSdk> previous_;
  std::shared_ptr<engine::host::AnalyticsMemory> kept_;
};

// The one line for a script that cannot be used.
std::string HostScriptError(const std::string& path, const std::string& why);

// Puts the game's answer receiver into `world` when none is there, so the host's frame steps and answers run.
void AddHostReceiver(engine::World& world);

// The browser for the popups' links (PopupManager::urlOpener): opens the two legal pages and nothing else.
class LegalLinkOpener final : public Popvale::IUrlOpener {
 public:
  // startPrograms false: nothing is started; the links asked for are only kept (Opened).
  explicit LegalLinkOpener(bool startPrograms);
  ~LegalLinkOpener() override;
  void OpenUrl(const std::string& url) override;
  const std::vector<std::string>& Opened() const { return opened_; }

 private:
  std::unique_ptr<engine::host::SystemOpener> opener_;
  std::vector<std::string> opened_;
};

}  // namespace app
