/*
 * Turns a preference map into one checksummed block of bytes and back. The encoder writes a header
 * with blank count and size, appends the entries in map order, patches the two blanks and hashes
 * everything so far. The decoder checks length, magic, version, payload size and checksum before
 * it parses an entry, and its output map is left empty on failure.
 */
#include "platform/prefs/prefs_format.h"

#include <bit>
#include <cstring>
#include <iterator>

namespace engine {

namespace {
constexpr char kMagic[8] = {'P', 'V', 'P', 'R', 'E', 'F', 'S', '\n'};
// The count follows 8 magic bytes and a 4-byte version; the payload size follows the 4-byte count.
// Both must match the write order in EncodePrefs.
constexpr size_t kCountOffset = 12;
constexpr size_t kPayloadSizeOffset = 16;

// These numbers are stored in files, so renumbering them would make existing entries unreadable or
// read as another type.
enum EntryType : uint8_t { kTypeInt = 1, kTypeFloat = 2, kTypeString = 3 };

void PutU32(std::string& out, uint32_t value) {
  // Low byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(char((value >> (8 * i)) & 0xFFu));
}

void PutU64(std::string& out, uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(char((value >> (8 * i)) & 0xFFu));
}

// Overwrites bytes that must already exist; it doesn't grow the string.
void PokeU32(std::string& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + size_t(i)] = char((value >> (8 * i)) & 0xFFu);
}

void PokeU64(std::string& out, size_t at, uint64_t value) {
  for (int i = 0; i < 8; ++i) out[at + size_t(i)] = char((value >> (8 * i)) & 0xFFu);
}

void PutBytes(std::string& out, std::string_view bytes) {
  PutU32(out, uint32_t(bytes.size()));
  out.append(bytes);
}

uint64_t LoadLittleEndian(std::string_view bytes, size_t at, int width) {
  uint64_t value = 0;
  // Without the uint8_t cast, a byte such as 0xFF could be sign-extended where char is signed and
  // fill the higher bits.
  for (int i = 0; i < width; ++i) value |= uint64_t(uint8_t(bytes[at + size_t(i)])) << (8 * i);
  return value;
}

// Walks the payload; every read checks that the bytes are there first.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  // at_ never passes the end, so this can't wrap, and comparing lengths with it avoids an
  // overflowing sum.
  size_t Remaining() const { return bytes_.size() - at_; }

  bool U8(uint8_t& value) {
    if (Remaining() < 1) return false;
    value = uint8_t(bytes_[at_]);
    at_ += 1;
    return true;
  }

  bool U32(uint32_t& value) {
    if (Remaining() < 4) return false;
    value = uint32_t(LoadLittleEndian(bytes_, at_, 4));
    at_ += 4;
    return true;
  }

  // A 4-byte length and that many bytes; a length past the end fails before anything is copied.
  bool Bytes(std::string_view& value) {
    uint32_t length = 0;
    if (!U32(length) || Remaining() < length) return false;
    // The view points into the input, so it is valid only while those bytes live; DecodePrefs
    // copies it into the map.
    value = bytes_.substr(at_, length);
    at_ += length;
    return true;
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

std::string EntryError(uint32_t index, const char* what) { return "entry " + std::to_string(index) + ": " + what; }

// Drops entries already decoded, so a caller never gets half a file.
PrefsDecodeResult Fail(PrefsMap& out, std::string error) {
  out.clear();
  return {false, std::move(error)};
}
}  // namespace

uint64_t Fnv1a64(std::string_view bytes) {
  uint64_t hash = 0xCBF29CE484222325ull;
  for (const char c : bytes) {
    hash ^= uint8_t(c);
    // Unsigned overflow wraps modulo 2^64, which the hash relies on. Empty input returns the
    // starting value.
    hash *= 0x100000001B3ull;
  }
  return hash;
}

void EncodePrefs(const PrefsMap& values, std::string& out) {
  out.clear();
  out.append(kMagic, sizeof kMagic);
  PutU32(out, kPrefsFormatVersion);
  PutU32(out, 0);  // entry count, filled in below
  PutU64(out, 0);  // payload size, filled in below
  for (const auto& [key, value] : values) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
      out.push_back(char(kTypeInt));
      PutBytes(out, key);
      PutU32(out, uint32_t(*i));
    } else if (const auto* f = std::get_if<float>(&value)) {
      out.push_back(char(kTypeFloat));
      PutBytes(out, key);
      // Stores the exact bits rather than a rounded text form, so negative zero and very small
      // values come back unchanged.
      PutU32(out, std::bit_cast<uint32_t>(*f));
    } else {
      out.push_back(char(kTypeString));
      PutBytes(out, key);
      PutBytes(out, std::get<std::string>(value));
    }
  }
  // Both blanks must be patched before hashing, since the checksum covers the header. An int under
  // the key "ab" adds 1 + 4 + 2 + 4 = 11 to the payload size.
  PokeU32(out, kCountOffset, uint32_t(values.size()));
  PokeU64(out, kPayloadSizeOffset, uint64_t(out.size() - kPrefsHeaderSize));
  // The hash is computed before PutU64 appends anything, so it doesn't cover itself.
  PutU64(out, Fnv1a64(out));
}

PrefsDecodeResult DecodePrefs(std::string_view bytes, PrefsMap& out) {
  out.clear();
  const size_t minimum = kPrefsHeaderSize + kPrefsChecksumSize;
  if (bytes.size() < minimum) {
    return Fail(out,
                "truncated: " + std::to_string(bytes.size()) + " of at least " + std::to_string(minimum) + " bytes");
  }
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return Fail(out, "not a preference file (bad magic)");
  const uint32_t version = uint32_t(LoadLittleEndian(bytes, 8, 4));
  if (version != kPrefsFormatVersion) return Fail(out, "unsupported format version " + std::to_string(version));

  // Compared without adding to the stored size, which may be any 64-bit value.
  const uint64_t payloadSize = LoadLittleEndian(bytes, kPayloadSizeOffset, 8);
  // Can't go below zero, because shorter input was refused above.
  const uint64_t actualPayload = bytes.size() - minimum;
  if (payloadSize != actualPayload) {
    return Fail(out, payloadSize > actualPayload
                         ? "truncated: header promises " + std::to_string(payloadSize) + " payload bytes, file has " +
                               std::to_string(actualPayload)
                         : "unexpected " + std::to_string(actualPayload - payloadSize) + " bytes after the payload");
  }
  const size_t checksumAt = bytes.size() - kPrefsChecksumSize;
  if (Fnv1a64(bytes.substr(0, checksumAt)) != LoadLittleEndian(bytes, checksumAt, 8)) {
    return Fail(out, "checksum mismatch");
  }

  const uint32_t count = uint32_t(LoadLittleEndian(bytes, kCountOffset, 4));
  Reader reader(bytes.substr(kPrefsHeaderSize, size_t(payloadSize)));
  // The count isn't used to reserve memory. Each entry needs at least 5 bytes, so an inflated
  // count soon ends in a failed read.
  for (uint32_t index = 0; index < count; ++index) {
    uint8_t type = 0;
    std::string_view key;
    if (!reader.U8(type) || !reader.Bytes(key)) return Fail(out, EntryError(index, "key runs past the payload"));
    // Keys are written in ascending order, which also rules out duplicates.
    if (!out.empty() && !(std::prev(out.end())->first < key)) {
      return Fail(out, EntryError(index, "key out of order or repeated"));
    }
    uint32_t word = 0;
    std::string_view text;
    switch (type) {
      case kTypeInt:
        if (!reader.U32(word)) return Fail(out, EntryError(index, "value runs past the payload"));
        // Keys arrive in ascending order, so the end is the right hint and saves a search per
        // entry.
        out.emplace_hint(out.end(), key, PrefsValue(std::in_place_type<int32_t>, int32_t(word)));
        break;
      case kTypeFloat:
        if (!reader.U32(word)) return Fail(out, EntryError(index, "value runs past the payload"));
        out.emplace_hint(out.end(), key, PrefsValue(std::in_place_type<float>, std::bit_cast<float>(word)));
        break;
      case kTypeString:
        if (!reader.Bytes(text)) return Fail(out, EntryError(index, "value runs past the payload"));
        out.emplace_hint(out.end(), key, PrefsValue(std::in_place_type<std::string>, text));
        break;
      default: return Fail(out, EntryError(index, "unknown value type"));
    }
  }
  // Catches a count smaller than the number of entries present, which would otherwise drop the
  // rest silently.
  if (reader.Remaining() != 0) return Fail(out, "payload has bytes after the last entry");
  return {true, {}};
}

}  // namespace engine
