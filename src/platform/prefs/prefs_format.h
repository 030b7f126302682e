#pragma once
// The bytes of a preference file: a fixed header, the entries, and a checksum over everything before it.
//
//   offset  size  field
//   0       8     magic "PVPREFS\n"
//   8       4     format version (1)
//   12      4     number of entries
//   16      8     payload size in bytes
//   24      n     payload: the entries, one after another, keys in ascending byte order
//   24+n    8     FNV-1a 64 over bytes [0, 24+n)
//
// One entry: a type byte (1 int, 2 float, 3 string), the key as a 4-byte length and its bytes, then the value:
// an int as 4 bytes, a float as the 4 bytes of its bit pattern (so -0, NaN payloads and infinities come back
// exactly), a string as a 4-byte length and its bytes. Every number is little-endian.
//
// Decoding trusts nothing: every length is checked against the bytes that remain, so garbage, truncation and
// huge length fields are reported as errors, never read past.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// One stored value; the alternative is the value's type.
using PrefsValue = std::variant<int32_t, float, std::string>;
// All values by key; std::less<> lets lookups take a string_view without building a string.
using PrefsMap = std::map<std::string, PrefsValue, std::less<>>;

inline constexpr uint32_t kPrefsFormatVersion = 1;
inline constexpr size_t kPrefsHeaderSize = 24;
inline constexpr size_t kPrefsChecksumSize = 8;
// Files larger than this are refused on load and never written: a preference file is small, and a bigger
// file at the path is damage, not data.
inline constexpr size_t kPrefsMaxFileSize = size_t(64) << 20;

// 64-bit FNV-1a.
uint64_t Fnv1a64(std::string_view bytes);

// Replaces `out` with the file bytes for `values`. Reusing `out` between calls avoids reallocating.
void EncodePrefs(const PrefsMap& values, std::string& out);

struct PrefsDecodeResult {
  bool ok = false;
  // What is wrong, in a few words ("checksum mismatch", "truncated: 17 of 32 bytes"), when not ok.
  std::string error;
};

// Reads file bytes into `out` (cleared first). On failure `out` is left empty and the error says why.
PrefsDecodeResult DecodePrefs(std::string_view bytes, PrefsMap& out);

}  // namespace engine
