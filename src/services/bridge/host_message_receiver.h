#pragma once
// The receiver of the host's answers. The host calls java_MivoOAuthMessage, java_MivoIAPMessage and
// java_NimboADSMessage with one JSON text each (through the answer sink Connect installs, or directly); each only
// queues the text, from any thread. Update, once per frame on the main thread, first runs the host's frame step
// and then handles every answer queued before it began: it parses the record and raises its event. An answer is
// therefore never handled inside the call that caused it, and one queued while handlers run waits for the next
// frame. A text that is not its record (bad JSON, a wrong type, a missing field, too long, a number out of range)
// is dropped with one debug line and raises nothing. The queue and the events are class-wide and outlive scenes.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "services/bridge/bridge_records.h"
#include "services/bridge/multicast_event.h"

namespace Popvale {

using MivoOAuthEventHandler = std::function<void(const Mivo::MivoOAuthResult&)>;
using MivoIAPEventHandler = std::function<void(const Mivo::MivoIAPResult&)>;
using NimboADSEventHandler = std::function<void(const Nimbo::NimboADSResult&)>;

class HostMessageReceiver {
 public:
  // The most answers waiting for one frame; more are dropped with a debug line.
  static constexpr std::size_t kMaxQueuedAnswers = 1024;

  static inline MulticastEvent<Mivo::MivoOAuthResult> OnMivoOAuthEvent;
  static inline MulticastEvent<Mivo::MivoIAPResult> OnMivoIAPEvent;
  static inline MulticastEvent<Nimbo::NimboADSResult> OnNimboADSEvent;

  static void java_MivoOAuthMessage(std::string_view data);
  static void java_MivoIAPMessage(std::string_view data);
  static void java_NimboADSMessage(std::string_view data);

  // Installs the answer sink of the host call interface, which hands each answer to the method it names.
  static void Connect();
  static void Update();
  static std::size_t QueuedAnswers();
};

}  // namespace Popvale
