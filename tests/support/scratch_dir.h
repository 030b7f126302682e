#pragma once
// A fresh, empty folder for one test, removed with everything in it when the object goes (also when an assertion
// ends the test early). Its name holds the running test's suite and name, the process id and a counter, so tests
// of one program, parallel ctest runs and several checkouts testing at once never share a folder.

#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

namespace Popvale::support {

class ScratchDir {
 public:
  // Creates <temp>/popvale-<test suite>.<test name>-<pid>-<n> (just popvale-<pid>-<n> outside a test). A name
  // that is already taken, for example by a crashed run whose process id came round again, is skipped, never
  // reused.
  ScratchDir() {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    const std::string stem = "popvale-" + TestLabel() + std::to_string(::getpid()) + "-";
    for (;;) {
      path_ = base / (stem + std::to_string(counter_.fetch_add(1)));
      // create_directory reports false (no error) when the name exists, and throws on real failures.
      if (std::filesystem::create_directory(path_)) return;
    }
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

 private:
  // "<suite>.<name>-" of the running test, cut to 100 characters, with every character other than a letter, digit,
  // '.', '_' or '-' made '_' (parameterised tests have '/' in their names); "" outside a test.
  static std::string TestLabel() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info) return "";
    std::string label = (std::string(info->test_suite_name()) + "." + info->name()).substr(0, 100);
    for (char& c : label) {
      const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                         c == '_' || c == '-';
      if (!plain) c = '_';
    }
    return label + "-";
  }

  static inline std::atomic<int> counter_{0};
  std::filesystem::path path_;
};

}  // namespace Popvale::support
