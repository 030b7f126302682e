// Feeds arbitrary bytes to the preference file reader, as the bytes of a save. Any crash, sanitizer report or
// broken invariant is a finding: a refused file leaves no values and says why; an accepted one encodes back to
// exactly its own bytes and decodes again to the same values.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "platform/prefs/prefs_format.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  engine::PrefsMap values;
  const engine::PrefsDecodeResult decoded = engine::DecodePrefs(bytes, values);
  if (!decoded.ok) {
    Check(values.empty());
    Check(!decoded.error.empty());
    return 0;
  }
  std::string encoded;
  engine::EncodePrefs(values, encoded);
  Check(encoded == bytes);
  engine::PrefsMap again;
  Check(engine::DecodePrefs(encoded, again).ok);
  Check(again.size() == values.size());
  return 0;
}
