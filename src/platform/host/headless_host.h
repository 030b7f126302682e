#pragma once
// The desktop host without drawing, for tests, `shot` and `autoplay`. It knows every host class the game calls and
// answers as a real host would, in the same JSON texts, a number of frames after the call (AnswerDelayFrames):
//   doQuickLogin   a successful login of an anonymous account; its random id is made once and kept in the data
//                  folder ("host_account.json"), the token is made anew for each process
//   doPay          a failed purchase: the desktop has no store
//   getString, getBoolean, getDeviceId   values of the settings file (a JSON object of key -> text or flag;
//                  getDeviceId reads "device_id"); "" / false when absent
//   showAd         the adverts (advert_host.h), with AnswerDelayFrames as their answer delay
//   every other method the game wraps      recorded, answers nothing
// A method it does not know fails (the call interface logs that once). Every call is recorded.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host/advert_host.h"
#include "platform/host/host_call.h"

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
  std::vector<RecordedCall> Calls() const;
  // Answers given to the sink a later frame.
  int PendingAnswers() const;
  // The advert side: its presenter and its delays.
  AdvertHost& Adverts() { return adverts_; }

 private:
  struct PendingAnswer {
    int framesLeft = 0;
    std::string receiver;
    std::string json;
  };

  void Answer(const char* receiver, std::string json);
  std::string LoginAnswer();
  const std::string& SettingText(const std::string& key) const;

  HeadlessHostOptions options_;
  mutable std::mutex mutex_;
  AnswerSink sink_;
  std::vector<RecordedCall> calls_;
  std::vector<PendingAnswer> pending_;
  std::map<std::string, std::string, std::less<>> textSettings_;
  std::map<std::string, bool, std::less<>> flagSettings_;
  std::int32_t accountId_ = 0;
  std::string token_;
  AdvertHost adverts_;
};

}  // namespace engine::host
