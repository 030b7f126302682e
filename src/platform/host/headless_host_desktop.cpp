// The desktop's part of the headless host: analytics lines, the mail opener and the scripted answers.

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/host/host_class_paths.h"

namespace engine::host {
namespace {

// The argument at `index` as a text, or "" when it is missing or a flag.
std::string_view DesktopTextArgument(std::span<const HostArg> args, size_t index) {
  if (index >= args.size()) return "";
  if (const std::string* text = std::get_if<std::string>(&args[index])) return *text;
  return "";
}

}  // namespace

void HeadlessHost::HandleDesktopCall(std::string_view classPath, std::string_view method,
                                     std::span<const HostArg> args) {
  if (classPath == kAnalyticsClass && (method == "logEvent" || method == "setSharedProperties")) {
    if (!analytics_) return;
    // Taken here, at the call, since a background recorder may make the line only at a later wake.
    const std::int64_t now = options_.analyticsClock ? options_.analyticsClock() : SystemUnixMilliseconds();
    analytics_->Record(method, DesktopTextArgument(args, 0), now);
    return;
  }
  if (classPath == kUserClass && method == "sendEmail") {
    if (!options_.spawn) return;
    if (!DesktopTextArgument(args, 1).empty() || !DesktopTextArgument(args, 2).empty()) {
      Log::Debug("host: sendEmail opens a mail to the address only; its subject and body are not passed on");
    }
    SystemOpener(/*allowedLinks=*/{}, options_.spawn).Open("mailto:" + std::string(DesktopTextArgument(args, 0)));
  }
}

// Runs at the start of OnFrame and takes mutex_ for its whole length, so the caller must not hold
// it. Counting comes first, which makes the first step frame 1.
void HeadlessHost::RunDesktopFrame() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++frame_;
  if (options_.script) {
    // Walks the answers in their listed order and stops at the first one still ahead: frames 1, 5,
    // 3 deliver the first in step 1 and the other two in step 5.
    const std::vector<ScriptedAnswer>& scripted = options_.script->answers;
    // framesLeft 1: the frame step that follows hands them over at once, after the answers already due.
    for (; nextScripted_ < scripted.size() && scripted[nextScripted_].frame <= frame_; ++nextScripted_) {
      // Pushed directly and not through Answer, which would drop the text when the script replaces
      // that receiver and would lock mutex_ a second time.
      pending_.push_back({1, scripted[nextScripted_].receiver, scripted[nextScripted_].text});
    }
  }
  // Does nothing for a background recorder, whose own thread ticks the sink.
  if (analytics_) analytics_->Tick();
  if (options_.spawn) ReapOpenedPrograms();
}

void HeadlessHost::FlushAnalytics() {
  if (analytics_) analytics_->Flush();
}

bool HeadlessHost::ScriptReplaces(std::string_view receiver) const {
  return options_.script && options_.script->replacedReceivers.contains(receiver);
}

std::optional<int> HeadlessHost::ScriptedAdCode(std::string_view adType) const {
  if (!options_.script) return std::nullopt;
  const auto code = options_.script->adCodes.find(adType);
  if (code == options_.script->adCodes.end()) return std::nullopt;
  return code->second;
}

std::int64_t HeadlessHost::Frame() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return frame_;
}

std::string HeadlessHost::PayAnswer() const {
  // Only paySucceeds equal to true gives the success text; any other script, or none, gets the
  // usual failure.
  if (options_.script && options_.script->paySucceeds == true) {
    return nlohmann::ordered_json{{"isSuccess", true}, {"code", 0}, {"msg", "A scripted purchase: nothing was paid."}}
        .dump();
  }
  return nlohmann::ordered_json{
      {"isSuccess", false}, {"code", 1}, {"msg", "The desktop has no store: nothing was bought."}}
      .dump();
}

std::optional<std::string> HeadlessHost::ScriptedLoginAnswer() const {
  // Only an outcome of false is answered here; otherwise nullopt lets LoginAnswer build the usual
  // success.
  if (!options_.script || options_.script->loginSucceeds != false) return std::nullopt;
  // The fields match those of a successful login, with user_id 0, an id no account gets.
  const nlohmann::ordered_json info = {
      {"user_id", 0}, {"oauth_token", ""}, {"nick_name", ""}, {"user_account", ""}, {"oauth_token_expire", ""}};
  return nlohmann::ordered_json{
      {"isSuccess", false}, {"info", info}, {"code", 1}, {"msg", "A scripted login failure."}, {"data", ""}}
      .dump();
}

}  // namespace engine::host
