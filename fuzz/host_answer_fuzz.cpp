// Feeds arbitrary texts to the host's three answer receivers. The first byte picks the receiver (its value modulo
// three: login, purchase, advert), the rest is the answer text. Any crash, sanitizer report or broken invariant is
// a finding: an answer raises at most one event, only when its record parses; an accepted record writes a JSON
// text that reads back to the same record; a refused one says why.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "services/bridge/bridge_records.h"
#include "services/bridge/host_message_receiver.h"

using fuzz::Check;

namespace {

int raised = 0;

void SubscribeOnce() {
  static const bool subscribed = [] {
    Popvale::HostMessageReceiver::OnMivoOAuthEvent.Add([](const Mivo::MivoOAuthResult&) { ++raised; });
    Popvale::HostMessageReceiver::OnMivoIAPEvent.Add([](const Mivo::MivoIAPResult&) { ++raised; });
    Popvale::HostMessageReceiver::OnNimboADSEvent.Add([](const Nimbo::NimboADSResult&) { ++raised; });
    return true;
  }();
  (void)subscribed;
}

template <class Parsed>
bool CheckParsed(const Parsed& parsed) {
  Check(parsed.record.has_value() == parsed.reason.empty());
  return parsed.record.has_value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SilenceLogs();
  SubscribeOnce();
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  bool accepted = false;
  switch (data[0] % 3) {
    case 0: {
      const auto parsed = Popvale::ParseMivoOAuthResult(text);
      accepted = CheckParsed(parsed);
      if (accepted) {
        Mivo::MivoOAuthResult record = *parsed.record;
        const auto again = Popvale::ParseMivoOAuthResult(Mivo::ToJson(record));
        Check(again.record.has_value());
        Check(Mivo::ToJson(*again.record) == Mivo::ToJson(record));
      }
      Popvale::HostMessageReceiver::java_MivoOAuthMessage(text);
      break;
    }
    case 1: {
      const auto parsed = Popvale::ParseMivoIAPResult(text);
      accepted = CheckParsed(parsed);
      if (accepted) {
        const auto again = Popvale::ParseMivoIAPResult(Mivo::ToJson(*parsed.record));
        Check(again.record.has_value());
        Check(Mivo::ToJson(*again.record) == Mivo::ToJson(*parsed.record));
      }
      Popvale::HostMessageReceiver::java_MivoIAPMessage(text);
      break;
    }
    default: {
      const auto parsed = Popvale::ParseNimboADSResult(text);
      accepted = CheckParsed(parsed);
      if (accepted) {
        const auto again = Popvale::ParseNimboADSResult(Nimbo::ToJson(*parsed.record));
        Check(again.record.has_value());
        Check(Nimbo::ToJson(*again.record) == Nimbo::ToJson(*parsed.record));
      }
      Popvale::HostMessageReceiver::java_NimboADSMessage(text);
      break;
    }
  }
  raised = 0;
  Popvale::HostMessageReceiver::Update();
  Check(raised == (accepted ? 1 : 0));
  return 0;
}
