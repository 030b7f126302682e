/*
 * Carries the host's JSON answers from whatever thread delivers them to event handlers on the main
 * thread. The java_ entry points tag a text with its receiver and append it to one mutex-guarded
 * queue. Update takes the whole queue in one swap, and Handle parses each text and raises the
 * matching event in order of arrival. Connect routes answers to the entry points by method name.
 * Parsing and handlers run outside the lock, so a slow handler does not hold up a delivering
 * thread.
 */
#include "services/bridge/host_message_receiver.h"

#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/host/host_call.h"
#include "platform/host/host_class_paths.h"

namespace Popvale {
namespace {

enum class Receiver { OAuth, IAP, Ads };

struct QueuedAnswer {
  Receiver receiver = Receiver::Ads;
  std::string text;
};

struct AnswerQueue {
  std::mutex mutex;
  std::vector<QueuedAnswer> answers;
};

// Made on first use, which the language makes thread-safe, so an answer may be queued from any
// thread before Update has ever run.
AnswerQueue& TheAnswerQueue() {
  static AnswerQueue queue;
  return queue;
}

const char* ReceiverName(Receiver receiver) {
  switch (receiver) {
    case Receiver::OAuth: return engine::host::kOAuthReceiver;
    case Receiver::IAP: return engine::host::kIAPReceiver;
    case Receiver::Ads: return engine::host::kAdsReceiver;
  }
  return "";
}

void Enqueue(Receiver receiver, std::string_view data) {
  AnswerQueue& queue = TheAnswerQueue();
  {
    std::lock_guard<std::mutex> lock(queue.mutex);
    // A full queue refuses the new answer and keeps the waiting ones; the debug line is written
    // after the lock is released.
    if (queue.answers.size() < HostMessageReceiver::kMaxQueuedAnswers) {
      // One byte beyond the limit is kept so that a cut text still counts as too long: 70000 bytes
      // are stored as 65537, over the limit of 65536, and are dropped instead of being read as a
      // complete answer.
      queue.answers.push_back({receiver, std::string(data.substr(0, kMaxAnswerBytes + 1))});
      return;
    }
  }
  engine::Log::Debug(std::string("HostMessageReceiver: too many answers waiting; dropped one for ") +
                     ReceiverName(receiver));
}

void Dropped(Receiver receiver, const std::string& reason) {
  engine::Log::Debug(std::string("HostMessageReceiver: dropped the answer to ") + ReceiverName(receiver) + ": " +
                     reason);
}

// A log line of the receiver's name followed by the answer, or by its size when it is too long to be read.
std::string AnswerLine(const char* name, const std::string& text) {
  std::string line(name);
  if (text.size() <= kMaxAnswerBytes) {
    line.append(text);
  } else {
    line.append(" (").append(std::to_string(text.size())).append(" bytes or more)");
  }
  return line;
}

void Handle(const QueuedAnswer& answer) {
  switch (answer.receiver) {
    case Receiver::OAuth: {
      // Logs the name without the text, even when logging is verbose, because this answer carries
      // the login token.
      engine::Log::Debug("java_MivoOAuthMessage");
      ParsedAnswer<Mivo::MivoOAuthResult> parsed = ParseMivoOAuthResult(answer.text);
      if (!parsed.record) return Dropped(answer.receiver, parsed.reason);
      parsed.record->data = answer.text;
      if (HostMessageReceiver::OnMivoOAuthEvent.HasHandlers())
        HostMessageReceiver::OnMivoOAuthEvent.Raise(*parsed.record);
      return;
    }
    case Receiver::IAP: {
      if (engine::Log::IsVerbose()) engine::Log::Debug(AnswerLine("java_MivoIAPMessage", answer.text));
      const ParsedAnswer<Mivo::MivoIAPResult> parsed = ParseMivoIAPResult(answer.text);
      if (!parsed.record) return Dropped(answer.receiver, parsed.reason);
      HostMessageReceiver::OnMivoIAPEvent.Raise(*parsed.record);
      return;
    }
    case Receiver::Ads: {
      if (engine::Log::IsVerbose()) engine::Log::Debug(AnswerLine("java_NimboADSMessage", answer.text));
      const ParsedAnswer<Nimbo::NimboADSResult> parsed = ParseNimboADSResult(answer.text);
      if (!parsed.record) return Dropped(answer.receiver, parsed.reason);
      HostMessageReceiver::OnNimboADSEvent.Raise(*parsed.record);
      return;
    }
  }
}

}  // namespace

void HostMessageReceiver::java_MivoOAuthMessage(std::string_view data) { Enqueue(Receiver::OAuth, data); }
void HostMessageReceiver::java_MivoIAPMessage(std::string_view data) { Enqueue(Receiver::IAP, data); }
void HostMessageReceiver::java_NimboADSMessage(std::string_view data) { Enqueue(Receiver::Ads, data); }

void HostMessageReceiver::Connect() {
  engine::host::InstallAnswerSink([](std::string_view receiverMethod, std::string_view json) {
    if (receiverMethod == engine::host::kOAuthReceiver) return java_MivoOAuthMessage(json);
    if (receiverMethod == engine::host::kIAPReceiver) return java_MivoIAPMessage(json);
    if (receiverMethod == engine::host::kAdsReceiver) return java_NimboADSMessage(json);
    engine::Log::Debug("HostMessageReceiver: the host answered an unknown receiver method " +
                       std::string(receiverMethod.substr(0, 64)));
  });
}

void HostMessageReceiver::Update() {
  // Runs before the swap, so answers delivered during the host's frame step are handled in this
  // same frame.
  engine::host::HostFrame();
  std::vector<QueuedAnswer> answers;
  {
    AnswerQueue& queue = TheAnswerQueue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    // The lock ends before any handler runs: the mutex is not recursive, so a handler whose
    // request is answered at once on this thread would otherwise lock it twice.
    answers.swap(queue.answers);
  }
  for (const QueuedAnswer& answer : answers) Handle(answer);
}

std::size_t HostMessageReceiver::QueuedAnswers() {
  AnswerQueue& queue = TheAnswerQueue();
  std::lock_guard<std::mutex> lock(queue.mutex);
  return queue.answers.size();
}

}  // namespace Popvale
