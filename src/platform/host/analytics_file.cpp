/*
 * Turns analytics calls into single JSON lines and appends them to a file in batches.
 * AnalyticsLine checks the argument, reads its fields and gives back the line or a reason for
 * refusing it. AnalyticsFile gathers lines in memory, and Append and Tick both ask FlushIfDue
 * whether a write is due; Flush empties the buffer and passes its bytes to Write, which also
 * rotates the file. Failed writes are not retried, so the buffer and the time of the last flush
 * are the state that decides when data leaves memory.
 */
#include "platform/host/analytics_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/core/log.h"
#include "platform/files/file_primitives.h"
#include "platform/files/text_file.h"

namespace engine::host {
namespace {

// How deep the brackets of a JSON text go (outside its strings); stops counting past `limit`.
int NestingDepth(std::string_view text, int limit) {
  // Brackets are counted without matching their kinds, which is left to the parser. {"a":[1,"]"]}
  // gives 2, as the bracket inside the text is skipped.
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        // The character after a backslash is passed over, so an escaped quote does not end the
        // text.
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

std::optional<std::string> Refused(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return std::nullopt;
}

// A record's text field, or nullptr when it is missing or not a text.
const std::string* TextField(const nlohmann::json& record, const char* name) {
  // The pointer returned points into `record`, so the record must outlive it.
  const auto field = record.find(name);
  return field != record.end() && field->is_string() ? field->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

std::int64_t SystemUnixMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string IsoUtcTime(std::int64_t unixMilliseconds) {
  std::int64_t seconds = unixMilliseconds / 1000;
  std::int64_t milliseconds = unixMilliseconds % 1000;
  // Division truncates towards zero, so times before 1970 need a borrow: -1 gives 0 s and -1 ms,
  // which becomes -1 s and 999 ms, or 1969-12-31T23:59:59.999Z.
  if (milliseconds < 0) {
    milliseconds += 1000;
    seconds -= 1;
  }
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm utc = {};
  gmtime_r(&time, &utc);
  // Seven ints of at most 11 characters, 7 separators and the terminator need 85 bytes at worst.
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(milliseconds));
  return text;
}

std::optional<std::string> AnalyticsLine(std::string_view call, std::string_view argument,
                                         std::int64_t unixMilliseconds, std::string* why) {
  // Measured on the raw text, so an argument that is too large is never parsed.
  if (argument.size() > kMaxArgumentBytes) {
    return Refused(why, "the argument has " + std::to_string(argument.size()) + " bytes, more than " +
                            std::to_string(kMaxArgumentBytes));
  }
  if (NestingDepth(argument, kMaxNestingDepth) > kMaxNestingDepth) {
    return Refused(why, "the argument is nested deeper than " + std::to_string(kMaxNestingDepth));
  }
  // With exceptions off, bad JSON gives a discarded value, which is not an object and so fails the
  // next check too.
  const nlohmann::json record = nlohmann::json::parse(argument, nullptr, false);
  if (!record.is_object()) return Refused(why, "the argument is not a JSON object");
  const std::string* service = TextField(record, "nimboName");
  const std::string* event = TextField(record, "eventType");
  const std::string* param = TextField(record, "eventParam");
  if (!service || !event || !param) {
    return Refused(why, "the argument needs the texts nimboName, eventType and eventParam");
  }
  nlohmann::ordered_json properties = nlohmann::ordered_json::object();
  if (!param->empty()) {
    // The argument's depth bounds its parameter's: the parameter is one text inside it.
    properties = nlohmann::ordered_json::parse(*param, nullptr, false);
    // Text that is not JSON is kept as a string: hello becomes "hello", while 12 becomes the
    // number 12.
    if (properties.is_discarded()) properties = *param;
  }
  // ordered_json keeps the keys in the order written here.
  const nlohmann::ordered_json line = {{"call", call},
                                       {"service", *service},
                                       {"event", *event},
                                       {"properties", std::move(properties)},
                                       {"time", IsoUtcTime(unixMilliseconds)}};
  // Texts that are not UTF-8 are written with replacement characters: a line is always valid JSON.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // Checked after the dump, because escaping can make the line longer than the texts it came from.
  if (text.size() > kMaxLineBytes) {
    return Refused(why, "its line would have " + std::to_string(text.size()) + " bytes, more than " +
                            std::to_string(kMaxLineBytes));
  }
  return text;
}

AnalyticsFile::AnalyticsFile(AnalyticsFileOptions options) : options_(std::move(options)) {
  // The clock must be set before its first use on the next line. Starting from now makes the first
  // lines wait for a full interval too.
  if (!options_.clock) options_.clock = SystemUnixMilliseconds;
  lastWrite_ = options_.clock();
}

AnalyticsFile::~AnalyticsFile() { Flush(); }

std::string AnalyticsFile::RotatedPath(const std::string& path) {
  const std::filesystem::path file(path);
  // Only the last extension is split off: "a.b.jsonl" gives "a.b.1.jsonl", and "log" gives
  // "log.1".
  return (file.parent_path() / (file.stem().string() + ".1" + file.extension().string())).string();
}

void AnalyticsFile::Append(std::string line) {
  // The 1 is for the newline. When the buffer is full the new line is lost and the older ones
  // stay; the flush check still runs, so a full buffer empties once it is due.
  if (buffer_.size() + line.size() + 1 > kMaxBufferedBytes) {
    Log::Debug("analytics: more than " + std::to_string(kMaxBufferedBytes) + " bytes wait for " + options_.path +
               "; a line is dropped");
  } else {
    buffer_ += line;
    buffer_ += '\n';
  }
  FlushIfDue();
}

void AnalyticsFile::Tick() { FlushIfDue(); }

void AnalyticsFile::FlushIfDue() {
  const std::int64_t now = options_.clock();
  // A wall clock set back counts as a second passed, so lines never wait for it to catch up.
  if (now - lastWrite_ >= kFlushIntervalMilliseconds || now < lastWrite_) Flush();
}

void AnalyticsFile::Flush() {
  // Stamped even when nothing waits, so idle ticks keep moving the start of the interval.
  lastWrite_ = options_.clock();
  if (buffer_.empty()) return;
  std::string bytes;
  // The buffer is emptied before the write, so bytes that fail to be written are dropped instead
  // of piling up.
  bytes.swap(buffer_);
  Write(bytes);
}

bool AnalyticsFile::Write(std::string_view bytes) {
  const auto fail = [this](const std::string& why) {
    // The flag is never reset: one warning per object, though later flushes still try to write.
    if (!warned_) Log::Warning("analytics: cannot write " + options_.path + ": " + why + "; events are not kept");
    warned_ = true;
    return false;
  };
  // Working on the resolved target makes a rotation rename the real file and leave the link in
  // place.
  const FollowLinksResult target = FollowLinks(options_.path);
  if (!target.ok) return fail(target.error);
  std::error_code error;
  // A failure here is not checked, as the open below then fails and reports the reason.
  std::filesystem::create_directories(FolderOf(target.path), error);
  // Refused by what it is before it is opened: opening a FIFO would fail without a reader, or wait for one.
  if (struct stat before = {}; ::stat(target.path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
    return fail(std::string("it is ") + KindOfFileMode(before.st_mode) + ", not a file");
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The path may have changed since the stat, so O_NONBLOCK keeps the open from waiting on a
    // FIFO and the type is checked again on the descriptor.
    FileDescriptor fd(::open(target.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644));
    if (!fd.Valid()) return fail(std::strerror(errno));
    struct stat info = {};
    if (::fstat(fd.Get(), &info) != 0) return fail(std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return fail(std::string("it is ") + KindOfFileMode(info.st_mode) + ", not a file");
    const std::uintmax_t size = static_cast<std::uintmax_t>(info.st_size);
    // Rotation happens on the first pass only, and never for an empty file, so a batch larger than
    // rotateBytes is still written whole. With a limit of 2097152, a file of 2090000 bytes and a
    // batch of 10000 rotate.
    if (attempt == 0 && size > 0 && size + bytes.size() > options_.rotateBytes) {
      fd.Close();
      // The rename replaces an earlier rotated file, so one old generation is kept.
      std::filesystem::rename(target.path, RotatedPath(target.path), error);
      if (error) return fail("cannot rotate it: " + error.message());
      continue;
    }
    if (const int written = WriteAll(fd.Get(), bytes); written != 0) return fail(std::strerror(written));
    // Some file systems report a failed write only on close, so its result counts as well.
    if (fd.Close() != 0) return fail(std::strerror(errno));
    return true;
  }
  return fail("it could not be started anew");
}

std::string AnalyticsMemory::Text() const {
  std::string text;
  for (const std::string& line : lines_) text += line + "\n";
  return text;
}

}  // namespace engine::host
