#pragma once
// Reading what a command wrote: a whole file, and an autoplay report without its wall-clock figures (wall_seconds
// and ratio), which differ from run to run.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace app_test {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

inline std::string WithoutWallTime(const std::string& report) {
  return report.substr(0, report.find(", \"wall_seconds\""));
}

}  // namespace app_test
