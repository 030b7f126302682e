#pragma once
// The desktop host without drawing, for tests, `shot` and `autoplay`. It knows every host class the game calls and
// answers as a real host would, in the same JSON texts, a number of frames after the call (AnswerDelayFrames):
//   doQuickLogin   a successful login of an anonymous account; its random id is made once and kept in the data
//                  folder ("host_account.json", written at the first login), the token is made anew for each process
//   doPay          a failed purchase: the desktop has no store
//   getString, getBoolean, getDeviceId   values of the settings file (a JSON object of key -> text or flag;
//                  getDeviceId reads "device_id"); "" / false when absent
//   showAd         the adverts (advert_host.h), with AnswerDelayFrames as their answer delay
//   every other method the game wraps      recorded, answers nothing
// A method it does not know fails (the call interface logs that once). Every call is recorded.
//
// What the desktop adds (headless_host_desktop.cpp), each when its option is set:
//   logEvent, setSharedProperties   one JSON line each to the analytics sink (analytics_file.h)
//   sendEmail                       the desktop's mail opener for "mailto:ADDRESS" (system_opener.h); the subject
//                                   and the body are not passed on
//   a script (host_script.h)        its texts delivered at their frames; the receivers it names get nothing else;
//                                   its login and purchase outcomes replace the usual ones
// Each frame step also lets a buffered analytics sink write what is due and collects ended opener programs.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host/advert_host.h"
#include "platform/host/analytics_file.h"
#include "platform/host/analytics_recorder.h"
#include "platform/host/host_call.h"
#include "platform/host/host_script.h"
#include "platform/host/system_opener.h"

namespace engine::host {

struct RecordedCall {
  std::string classPath;
  std::string method;
  std::vector<HostArg> args;
};

struct HeadlessHostOptions {
  // The folder of the game's data, where the anonymous account is kept; "" keeps it in memory only.
  std::string dataFolder;
  // The settings file's path; "" or a missing file: no settings.
  std::string settingsPath;
  // Frames between a call and its answer; at least 1.
  int answerDelayFrames = 1;
  // Seeds the account id and the session token.
  std::uint64_t seed = 1;
  // Where the analytics calls' lines go; nullptr: the calls are only recorded.
  std::shared_ptr<AnalyticsSink> analytics = {};
  // The lines are made and written on a thread of their own (analytics_recorder.h); false: at once, on the
  // caller's thread.
  bool analyticsInBackground = false;
  // The wall clock the analytics lines are stamped with; empty: the system's.
  UnixMillisecondsClock analyticsClock = {};
  // Starts the mail opener for sendEmail; empty: the mail is only recorded (tests never start a program).
  Spawn spawn = {};
  // Answers that replace the usual ones; nullopt: the usual answers.
  std::optional<HostScript> script = {};
};

class HeadlessHost final : public HostSdk {
 public:
  explicit HeadlessHost(HeadlessHostOptions options);

  bool HasClass(std::string_view classPath) const override;
  std::optional<HostValue> CallStatic(std::string_view classPath, std::string_view method,
                                      std::span<const HostArg> args) override;
  void SetAnswerSink(AnswerSink sink) override;
  void OnFrame() override;

  void SetAnswerDelayFrames(int frames);
  // The latest calls, oldest first: at most kMaxRecordedCalls, so a long session's record stays bounded.
  static constexpr std::size_t kMaxRecordedCalls = 4096;
  std::vector<RecordedCall> Calls() const;
  // Answers given to the sink a later frame.
  int PendingAnswers() const;
  // The script's result code for an advert kind (the NimboADSInfo adType), when it gives one.
  std::optional<int> ScriptedAdCode(std::string_view adType) const;
  // Frame steps since the host was made.
  std::int64_t Frame() const;
  // Whether the script replaces the host's own answers to this receiver method ("java_NimboADSMessage", ...):
  // Answer drops them; an answer queued another way should ask this first.
  bool ScriptReplaces(std::string_view receiver) const;
  // The advert side: its presenter and its delays.
  AdvertHost& Adverts() { return adverts_; }
  // Writes every analytics line recorded so far to the sink, and returns once it is written.
  void FlushAnalytics();

 private:
  struct PendingAnswer {
    int framesLeft = 0;
    std::string receiver;
    std::string json;
  };

  void Answer(const char* receiver, std::string json);
  std::string LoginAnswer();
  // Writes a new anonymous account to the data folder, at its first login (nothing is stored before one).
  void KeepAccount();
  std::string PayAnswer() const;
  // The login answer the script sets, when it sets one that differs from the usual.
  std::optional<std::string> ScriptedLoginAnswer() const;
  // The desktop's part of a call (analytics lines, the mail opener); after the call is recorded.
  void HandleDesktopCall(std::string_view classPath, std::string_view method, std::span<const HostArg> args);
  // The desktop's part of a frame step: scripted answers due now join the answers due, the analytics sink ticks,
  // ended opener programs are collected. Before the answers due are handed over.
  void RunDesktopFrame();
  const std::string& SettingText(const std::string& key) const;

  HeadlessHostOptions options_;
  mutable std::mutex mutex_;
  AnswerSink sink_;
  std::deque<RecordedCall> calls_;
  std::vector<PendingAnswer> pending_;
  std::map<std::string, std::string, std::less<>> textSettings_;
  std::map<std::string, bool, std::less<>> flagSettings_;
  std::int32_t accountId_ = 0;
  std::string accountPath_;   // "" : the account is kept in memory only
  bool accountKept_ = false;  // the account file holds accountId_
  std::string token_;
  std::int64_t frame_ = 0;
  size_t nextScripted_ = 0;  // the first scripted answer not delivered yet
  AdvertHost adverts_;
  std::unique_ptr<AnalyticsRecorder> analytics_;  // with options_.analytics; goes first, writing what waits
};

}  // namespace engine::host
