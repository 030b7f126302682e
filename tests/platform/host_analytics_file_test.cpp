// The analytics lines of the desktop host and the file they are appended to: the exact line, what is refused,
// the once-a-second writes on a clock moved by hand, the rotation, and no file before the first event.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/log.h"
#include "platform/host/analytics_file.h"
#include "platform/host/analytics_recorder.h"
#include "support/scratch_dir.h"

namespace engine::host {
namespace {

namespace support = Popvale::support;

// 2027-01-03T05:20:01.123Z
constexpr std::int64_t kNow = 1798953601123;

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Record(const std::string& service, const std::string& event, const std::string& param) {
  std::string json = R"({"nimboName":")" + service + R"(","eventType":")" + event + R"(","eventParam":)";
  std::string quoted = "\"";
  for (char c : param) quoted += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
  return json + quoted + "\"}";
}

TEST(AnalyticsLine, TheLinesKeysAndValuesAreFixed) {
  struct Case {
    const char* call;
    std::string argument;
    const char* line;
  };
  const Case cases[] = {
      {"logEvent", Record("Sensors", "GameStart", R"({"launch_time":1200,"game_play_id":"11001"})"),
       R"({"call":"logEvent","service":"Sensors","event":"GameStart",)"
       R"("properties":{"launch_time":1200,"game_play_id":"11001"},"time":"2027-01-03T05:20:01.123Z"})"},
      // No properties: an empty object.
      {"logEvent", Record("firebase", "login", ""),
       R"({"call":"logEvent","service":"firebase","event":"login","properties":{},"time":"2027-01-03T05:20:01.123Z"})"},
      // Properties that are not JSON stay a text.
      {"logEvent", Record("Adjust", "", "not json {"),
       R"({"call":"logEvent","service":"Adjust","event":"","properties":"not json {",)"
       R"("time":"2027-01-03T05:20:01.123Z"})"},
      {"setSharedProperties", Record("", "", R"({"app_type":"app","area":"2"})"),
       R"({"call":"setSharedProperties","service":"","event":"","properties":{"app_type":"app","area":"2"},)"
       R"("time":"2027-01-03T05:20:01.123Z"})"},
      // A newline or a quote in a text never breaks the line.
      {"logEvent", Record("Sensors", "a\\nb\\\"c", ""),
       R"({"call":"logEvent","service":"Sensors","event":"a\nb\"c","properties":{},"time":"2027-01-03T05:20:01.123Z"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    const std::optional<std::string> line = AnalyticsLine(c.call, c.argument, kNow);
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, c.line);
  }
  EXPECT_EQ(IsoUtcTime(0), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(IsoUtcTime(-1), "1969-12-31T23:59:59.999Z");
}

TEST(AnalyticsLine, ArgumentsThatAreNoEventRecordAreRefused) {
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  const std::string cases[] = {
      "",
      "not json",
      "[1,2]",
      R"("a text")",
      R"({"nimboName":"Sensors","eventType":"x"})",
      R"({"nimboName":1,"eventType":"x","eventParam":""})",
      R"({"nimboName":"Sensors","eventType":null,"eventParam":""})",
      R"({"nimboName":"Sensors","eventType":"x","eventParam":{"a":1}})",
      R"({"nimboName":"Sensors","eventType":"x","eventParam":"","deep":)" + deep + "}",
      Record("Sensors", "x", std::string(10 * 1024 * 1024, 'a')),  // 10 MB
      Record("Sensors", "x", std::string(kMaxLineBytes, 'a')),     // its line would pass the cap
  };
  for (const std::string& argument : cases) {
    SCOPED_TRACE(argument.substr(0, 80));
    std::string why;
    EXPECT_FALSE(AnalyticsLine("logEvent", argument, kNow, &why));
    EXPECT_FALSE(why.empty());
  }
  // Bytes that are not UTF-8 are replaced; the line is still JSON.
  const std::optional<std::string> line =
      AnalyticsLine("logEvent", Record("Sensors", "x", "{\"a\":\"\\u00e9\"}"), kNow);
  ASSERT_TRUE(line);
  EXPECT_NE(line->find("\"a\":\"\xc3\xa9\""), std::string::npos);
}

// A clock moved by hand and a file sink in a scratch folder.
class AnalyticsFileTest : public ::testing::Test {
 protected:
  AnalyticsFileOptions Options(std::uintmax_t rotateBytes = 2 * 1024 * 1024) {
    return {(folder_ / "data" / "analytics.jsonl").string(), rotateBytes, [this] { return now_; }};
  }
  std::filesystem::path File() const { return folder_ / "data" / "analytics.jsonl"; }
  std::filesystem::path Rotated() const { return folder_ / "data" / "analytics.1.jsonl"; }

  support::ScratchDir folder_;
  std::int64_t now_ = kNow;
};

TEST_F(AnalyticsFileTest, LinesAreWrittenAtMostOnceASecondAndAllAtTheEnd) {
  {
    AnalyticsFile file(Options());
    file.Tick();
    EXPECT_FALSE(std::filesystem::exists(File())) << "no file before the first event";
    file.Append("{\"n\":1}");
    now_ += 999;
    file.Append("{\"n\":2}");
    file.Tick();
    EXPECT_FALSE(std::filesystem::exists(File())) << "nothing is written before a second has passed";
    now_ += 1;
    file.Tick();
    EXPECT_EQ(Slurp(File()), "{\"n\":1}\n{\"n\":2}\n");
    now_ += 10;
    file.Append("{\"n\":3}");
    EXPECT_EQ(Slurp(File()), "{\"n\":1}\n{\"n\":2}\n");
    file.Append("{\"n\":4}");
  }
  EXPECT_EQ(Slurp(File()), "{\"n\":1}\n{\"n\":2}\n{\"n\":3}\n{\"n\":4}\n") << "the rest goes when the sink goes";

  // A later run appends to the same file.
  {
    AnalyticsFile again(Options());
    again.Append("{\"n\":5}");
    again.Flush();
    EXPECT_EQ(Slurp(File()), "{\"n\":1}\n{\"n\":2}\n{\"n\":3}\n{\"n\":4}\n{\"n\":5}\n");
  }
  // A sink that received nothing creates nothing.
  std::filesystem::remove(File());
  { AnalyticsFile idle(Options()); }
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(AnalyticsFileTest, AFileThatWouldPassTheLimitIsRotatedKeepingOneOldFile) {
  const std::string line(99, 'a');  // 100 bytes with its newline
  AnalyticsFile file(Options(250));
  for (int n = 0; n < 2; ++n) file.Append(line);
  file.Flush();
  EXPECT_EQ(std::filesystem::file_size(File()), 200u);
  file.Append(line);
  file.Flush();  // 300 > 250: the 200 bytes move aside
  EXPECT_EQ(std::filesystem::file_size(Rotated()), 200u);
  EXPECT_EQ(std::filesystem::file_size(File()), 100u);
  file.Append(std::string(99, 'b'));
  file.Flush();
  file.Append(std::string(99, 'c'));
  file.Flush();  // again: the older file is replaced
  const std::string b(99, 'b');
  const std::string c(99, 'c');
  EXPECT_EQ(Slurp(Rotated()), line + "\n" + b + "\n");
  EXPECT_EQ(Slurp(File()), c + "\n");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "data" / "analytics.1.1.jsonl"));
}

TEST_F(AnalyticsFileTest, APathThatIsNoFileIsOneWarningAndTheGameGoesOn) {
  std::filesystem::create_directories(File());  // a folder where the file should be
  LogCapture log;
  AnalyticsFile file(Options());
  for (int n = 0; n < 3; ++n) {
    file.Append("{}");
    file.Flush();
  }
  EXPECT_EQ(log.LineCount(), 1);
  EXPECT_TRUE(log.Contains("is a folder"));

  std::filesystem::remove(File());
  ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
  AnalyticsFile fifo(Options());
  fifo.Append("{}");
  fifo.Flush();  // never blocks on a FIFO without a reader
  EXPECT_TRUE(log.Contains("FIFO"));
}

// The recorder in the background: the calls become lines in the order they came, a call that is no event record
// is dropped, Flush returns once everything recorded is written, and the recorder's end writes the rest.
TEST(AnalyticsRecorder, InTheBackgroundLinesComeInOrderAndFlushWaitsForThem) {
  auto memory = std::make_shared<AnalyticsMemory>();
  std::vector<std::string> expected;
  {
    AnalyticsRecorder recorder(memory, /*background=*/true);
    for (int event = 0; event < 500; ++event) {
      const std::string argument =
          R"({"nimboName":"firebase","eventType":"e)" + std::to_string(event) + R"(","eventParam":""})";
      recorder.Record("logEvent", argument, 1000 + event);
      if (event % 100 == 0) recorder.Record("logEvent", "not an event", 0);
      expected.push_back(*AnalyticsLine("logEvent", argument, 1000 + event, nullptr));
    }
    recorder.Flush();
    EXPECT_EQ(memory->Lines(), expected);
    recorder.Record("logEvent", R"({"nimboName":"Sensors","eventType":"last","eventParam":"{}"})", 5000);
  }
  ASSERT_EQ(memory->Lines().size(), expected.size() + 1);
  EXPECT_NE(memory->Lines().back().find(R"("event":"last")"), std::string::npos);
}

}  // namespace
}  // namespace engine::host
