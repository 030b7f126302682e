/*
 * Turns the command's options into a headless host and keeps it installed for as long as an
 * InstalledHost lives, putting the previous host back when that object goes. The in-memory
 * analytics sink is shared by the host and its InstalledHost, which is how the lines can be read
 * back after a flush. The answer receiver for a world and the opener for the legal links are set
 * up separately.
 */
#include "app/host_setup.h"

#include <filesystem>
#include <utility>

#include "platform/host/analytics_file.h"
#include "platform/host/headless_host.h"
#include "platform/host/host_call.h"
#include "platform/host/host_script.h"
#include "platform/host/system_opener.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "progression/popups/legal_links.h"
#include "services/host_receiver_object.h"

namespace app {

std::string HostScriptError(const std::string& path, const std::string& why) {
  return "popvale: --host-script " + path + ": " + why;
}

// Only a script that cannot be read makes this fail; `error` is left as it was otherwise. `kept`
// is written only when keepAnalytics is set.
std::shared_ptr<engine::host::HeadlessHost> MakeDesktopHost(const HostSetupOptions& options, std::string& error,
                                                             std::shared_ptr<engine::host::AnalyticsMemory>* kept) {
  engine::host::HeadlessHostOptions host;
  if (!options.scriptPath.empty()) {
    engine::host::HostScriptResult script = engine::host::ReadHostScript(options.scriptPath);
    if (!script.script) {
      error = HostScriptError(options.scriptPath, script.error);
      return nullptr;
    }
    host.script = std::move(script.script);
  }
  host.dataFolder = options.dataFolder;
  const std::string assets = options.assetsDir.empty() ? engine::DefaultAssetsRoot() : options.assetsDir;
  host.settingsPath = (std::filesystem::path(assets) / "Settings" / "Host.json").string();
  host.answerDelayFrames = options.answerDelayFrames;
  host.seed = options.seed;
  // Memory wins over a file: with both keepAnalytics and analyticsPath set, no analytics file is
  // set up here.
  if (options.keepAnalytics) {
    auto memory = std::make_shared<engine::host::AnalyticsMemory>();
    // Shared before the move below, which leaves `memory` empty.
    if (kept) *kept = memory;
    host.analytics = std::move(memory);
  } else if (!options.analyticsPath.empty()) {
    engine::host::AnalyticsFileOptions file;
    file.path = options.analyticsPath;
    host.analytics = std::make_shared<engine::host::AnalyticsFile>(std::move(file));
  }
  // The game's main thread only hands each analytics call over; its line is made and written on the side.
  host.analyticsInBackground = true;
  if (options.startPrograms) host.spawn = engine::host::SpawnDetached;
  return std::make_shared<engine::host::HeadlessHost>(std::move(host));
}

std::unique_ptr<InstalledHost> InstalledHost::Install(const HostSetupOptions& options, std::string& error) {
  // The constructor is private, so std::make_unique could not reach it.
  std::unique_ptr<InstalledHost> installed(new InstalledHost());
  installed->host_ = MakeDesktopHost(options, error, &installed->kept_);
  if (!installed->host_) return nullptr;
  installed->previous_ = engine::host::InstallHost(installed->host_);
  return installed;
}

InstalledHost::~InstalledHost() {
  // Nested installs must end in reverse order; otherwise an older one puts its own predecessor
  // back while a newer host is still in use.
  engine::host::InstallHost(previous_);
  // The host (and with it the analytics sink, which writes what waits) goes once nothing else holds it.
}

std::string InstalledHost::AnalyticsText() const {
  if (!kept_) return "";
  // Lines are made in the background, so the text could miss the latest ones without this flush.
  host_->FlushAnalytics();
  return kept_->Text();
}

void AddHostReceiver(engine::World& world) {
  // Looking first keeps a second call from adding a second receiver.
  if (world.FindObjectOfType<Popvale::HostReceiverObject>(true)) return;
  world.CreateObject("HostReceiver")->AddComponent<Popvale::HostReceiverObject>();
}

LegalLinkOpener::LegalLinkOpener(bool startPrograms) {
  const bool start = startPrograms;
  // The callback keeps `this`, which stays valid because the object owns the opener and can be
  // neither copied nor moved.
  opener_ = std::make_unique<engine::host::SystemOpener>(
      std::vector<std::string>{std::string(Popvale::url_TermsOfUse), std::string(Popvale::url_PrivacyPolicy)},
      [this, start](const std::vector<std::string>& argv) {
        // Recorded before the start is tried, so a link is listed even when no program runs. The
        // link is taken from the last argument, so argv must not be empty.
        opened_.push_back(argv.back());
        return start ? engine::host::SpawnDetached(argv) : engine::host::SpawnResult{true, false, {}};
      });
}

LegalLinkOpener::~LegalLinkOpener() = default;

void LegalLinkOpener::OpenUrl(const std::string& url) { opener_->Open(url); }

}  // namespace app
