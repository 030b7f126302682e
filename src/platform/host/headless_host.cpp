/*
 * Answers the game's host calls in-process: CallStatic checks the method against a fixed table,
 * records it, lets the desktop part act, then returns a setting at once or queues a JSON text.
 * OnFrame counts the queued texts down and hands those due to the sink, so such an answer comes in
 * a frame step and not inside the call. Adverts go through adverts_ instead. mutex_ guards the
 * record, the queue and the sink; it is not recursive, so no method that takes it may be called
 * while it is held.
 */
#include "platform/host/headless_host.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/files/output_file.h"
#include "platform/files/text_file.h"
#include "platform/host/host_class_paths.h"

namespace engine::host {
namespace {

constexpr const char* kAccountFileName = "host_account.json";
constexpr std::uintmax_t kMaxHostFileBytes = 64 * 1024;

// Every method the game wraps, by class.
const std::map<std::string, std::set<std::string, std::less<>>, std::less<>>& WrappedMethods() {
  // A method must be listed here before a branch in CallStatic can reach it, as an unlisted one
  // returns nullopt first. less<> lets the tables be searched by string_view without building a
  // string.
  static const std::map<std::string, std::set<std::string, std::less<>>, std::less<>> methods = {
      {kAdsClass, {"showAd"}},
      {kAnalyticsClass, {"logEvent", "setSharedProperties"}},
      {kOAuthClass, {"doLogin", "doQuickLogin", "refreshOAuthToken", "getDeviceId", "setSPM", "getOAuthInstance"}},
      {kUserClass, {"sendEmail", "gotoReview"}},
      {kIAPClass, {"doPay", "getIAPInstance"}},
      {kRemoteClass, {"remoteConfig", "getString", "getBoolean"}},
      {kPushClass, {"push"}},
      {kCustomerClass, {"customerService"}},
  };
  return methods;
}

// The first argument as a text, or "".
std::string FirstText(std::span<const HostArg> args) {
  if (args.empty()) return "";
  if (const std::string* text = std::get_if<std::string>(&args[0])) return *text;
  return "";
}

// The kept account id from the data folder, or 0 when there is none readable.
std::int32_t ReadAccountId(const std::string& path) {
  const TextFile file = ReadTextFile(path, kMaxHostFileBytes);
  if (!file.ok) return 0;
  // With exceptions off, a broken text parses to a discarded value, which is not an object and so
  // ends as 0 below.
  const nlohmann::json account = nlohmann::json::parse(file.text, nullptr, false);
  if (!account.is_object()) return 0;
  const auto id = account.find("user_id");
  if (id == account.end() || !id->is_number_integer()) return 0;
  const long long value = id->get<long long>();
  // Only 1 to 2147483647 fits a positive std::int32_t; 0, -5 or 3000000000 all read as no account.
  return value > 0 && value <= 0x7fffffff ? static_cast<std::int32_t>(value) : 0;
}

}  // namespace

HeadlessHost::HeadlessHost(HeadlessHostOptions options)
    : options_(std::move(options)), adverts_({.answerDelayFrames = options_.answerDelayFrames}) {
  options_.answerDelayFrames = std::max(1, options_.answerDelayFrames);
  if (options_.script) {
    for (const auto& [adType, code] : options_.script->adCodes) adverts_.SetShownAnswer(adType, code);
  }
  if (options_.analytics) {
    analytics_ = std::make_unique<AnalyticsRecorder>(options_.analytics, options_.analyticsInBackground);
  }
  Random random(options_.seed);
  if (!options_.settingsPath.empty()) {
    const TextFile file = ReadTextFile(options_.settingsPath, kMaxHostFileBytes);
    if (file.ok) {
      const nlohmann::json settings = nlohmann::json::parse(file.text, nullptr, false);
      if (settings.is_object()) {
        for (const auto& [key, value] : settings.items()) {
          // A number, list, object or null is skipped, so its key reads as absent.
          if (value.is_string()) textSettings_[key] = value.get<std::string>();
          if (value.is_boolean()) flagSettings_[key] = value.get<bool>();
        }
      } else {
        Log::Warning(options_.settingsPath + ": the host settings are not a JSON object; none are used");
      }
    } else if (!file.missing) {
      Log::Warning(options_.settingsPath + ": " + file.reason);
    }
  }
  accountPath_ =
      options_.dataFolder.empty() ? "" : (std::filesystem::path(options_.dataFolder) / kAccountFileName).string();
  if (!accountPath_.empty()) accountId_ = ReadAccountId(accountPath_);
  // True also when there is no folder to keep it in, so KeepAccount writes only a newly drawn id
  // that has a place to go.
  accountKept_ = accountId_ != 0 || accountPath_.empty();
  // The remainder is 0 to 2147483645, so the id is 1 to 2147483646 and cannot be the 0 that stands
  // for no account.
  if (accountId_ == 0) accountId_ = static_cast<std::int32_t>(random.NextBits() % 0x7ffffffeu) + 1;
  char token[32];
  std::snprintf(token, sizeof token, "%08x%08x", random.NextBits(), random.NextBits());
  token_ = token;
}

bool HeadlessHost::HasClass(std::string_view classPath) const {
  return WrappedMethods().find(classPath) != WrappedMethods().end();
}

std::optional<HostValue> HeadlessHost::CallStatic(std::string_view classPath, std::string_view method,
                                                  std::span<const HostArg> args) {
  const auto wrapped = WrappedMethods().find(classPath);
  if (wrapped == WrappedMethods().end() || !wrapped->second.contains(method)) return std::nullopt;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (calls_.size() == kMaxRecordedCalls) calls_.pop_front();
    calls_.push_back({std::string(classPath), std::string(method), {args.begin(), args.end()}});
  }
  HandleDesktopCall(classPath, method, args);
  // Starts as a present but empty value, meaning the call worked and returns nothing; nullopt
  // would be reported as a failed call.
  std::optional<HostValue> result(std::in_place, std::in_place_type<std::monostate>);
  if (classPath == kOAuthClass && method == "doQuickLogin") {
    // LoginAnswer runs before Answer looks at the script, so a new account can be written even
    // when the text is then dropped.
    Answer(kOAuthReceiver, LoginAnswer());
  } else if (classPath == kIAPClass && method == "doPay") {
    Answer(kIAPReceiver, PayAnswer());
  } else if (classPath == kRemoteClass && method == "getString") {
    result->emplace<std::string>(SettingText(FirstText(args)));
  } else if (classPath == kRemoteClass && method == "getBoolean") {
    const auto flag = flagSettings_.find(FirstText(args));
    result->emplace<bool>(flag != flagSettings_.end() && flag->second);
  } else if (classPath == kAdsClass && method == "showAd") {
    adverts_.ShowAd(FirstText(args));
  } else if (classPath == kOAuthClass && method == "getDeviceId") {
    result->emplace<std::string>(SettingText("device_id"));
  }
  return result;
}

void HeadlessHost::SetAnswerSink(AnswerSink sink) {
  // A script that replaces the advert answers silences the advert side's own.
  adverts_.SetAnswerSink(ScriptReplaces(kAdsReceiver) ? AnswerSink() : sink);
  std::lock_guard<std::mutex> lock(mutex_);
  sink_ = std::move(sink);
}

void HeadlessHost::OnFrame() {
  // Comes first because it takes mutex_ itself and queues the scripted answers that the countdown
  // below must still reach in this step.
  RunDesktopFrame();
  std::vector<PendingAnswer> due;
  AnswerSink sink;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // With a delay of 2, the next step leaves 1 and the one after reaches 0, when the answer is
    // handed over.
    for (PendingAnswer& answer : pending_) --answer.framesLeft;
    // Entries need not fall due in queue order, since scripted ones start at 1 and others at the
    // current delay; the stable partition keeps those due in the order they were queued.
    const auto firstLater = std::stable_partition(pending_.begin(), pending_.end(),
                                                  [](const PendingAnswer& answer) { return answer.framesLeft <= 0; });
    due.assign(std::make_move_iterator(pending_.begin()), std::make_move_iterator(firstLater));
    pending_.erase(pending_.begin(), firstLater);
    sink = sink_;
  }
  // Called without the lock, so the sink may call back into the host; what that queues waits for a
  // later step. Without a sink the due answers are lost, having already left pending_.
  if (sink) {
    for (const PendingAnswer& answer : due) sink(answer.receiver, answer.json);
  }
  adverts_.OnFrame();
}

void HeadlessHost::SetAnswerDelayFrames(int frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  options_.answerDelayFrames = std::max(1, frames);
  adverts_.SetAnswerDelayFrames(frames);
}

std::vector<RecordedCall> HeadlessHost::Calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return {calls_.begin(), calls_.end()};
}

int HeadlessHost::PendingAnswers() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(pending_.size());
}

void HeadlessHost::Answer(const char* receiver, std::string json) {
  if (ScriptReplaces(receiver)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.push_back({options_.answerDelayFrames, receiver, std::move(json)});
}

void HeadlessHost::KeepAccount() {
  if (accountKept_) return;
  // Set before the write, so a write that fails is warned of once and not tried again at each
  // login.
  accountKept_ = true;
  std::error_code error;
  std::filesystem::create_directories(options_.dataFolder, error);
  const OutputFileResult written = WriteOutputFile(accountPath_, nlohmann::json{{"user_id", accountId_}}.dump() + "\n");
  if (!written.ok) Log::Warning("host: the anonymous account is not kept: " + written.error);
}

std::string HeadlessHost::LoginAnswer() {
  if (std::optional<std::string> scripted = ScriptedLoginAnswer()) return std::move(*scripted);
  KeepAccount();
  const nlohmann::ordered_json info = {{"user_id", accountId_},
                                       {"oauth_token", token_},
                                       {"nick_name", "Guest"},
                                       {"user_account", ""},
                                       {"oauth_token_expire", ""}};
  return nlohmann::ordered_json{{"isSuccess", true}, {"info", info}, {"code", 0}, {"msg", ""}, {"data", ""}}.dump();
}

const std::string& HeadlessHost::SettingText(const std::string& key) const {
  // Static because a reference to it is returned and must outlive the call.
  static const std::string kNone;
  const auto text = textSettings_.find(key);
  return text != textSettings_.end() ? text->second : kNone;
}

}  // namespace engine::host
