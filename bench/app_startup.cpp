// The desktop game's start-up and memory, through the same path `build/popvale` takes (RunPlay), under SDL's
// dummy video and audio drivers: window, fonts, sounds, level 1 built, one frame drawn and presented.
//
//   BM_StartToFirstFrame   everything from SDL's start to the first presented frame of level 1, and back down
//   BM_PlayMemory          600 frames of level 1 at the real frame rate; reports resident memory (VmHWM: the
//                          peak while playing, VmRSS: what is left after shutting down), in MB

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/command_line.h"
#include "app/run_command.h"

namespace {

void UseDummyDrivers() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

app::AppOptions PlayOptions(int frames) {
  app::AppOptions options;
  options.frames = frames;
  options.seed = 1;
  options.level = 1;
  options.assetsDir = POPVALE_TEST_ASSETS;
  options.savePath =
      (std::filesystem::temp_directory_path() / ("popvale-bench-" + std::to_string(getpid()) + ".dat")).string();
  return options;
}

// A line of /proc/self/status ("VmRSS:   12345 kB") in MB; 0 when it cannot be read.
double StatusMegabytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1) / 1024.0;
  }
  return 0.0;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  UseDummyDrivers();
  const app::AppOptions options = PlayOptions(1);
  for (auto _ : state) {
    if (app::RunPlay(options) != 0) state.SkipWithError("the game did not start");
  }
  std::filesystem::remove(options.savePath);
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PlayMemory(benchmark::State& state) {
  UseDummyDrivers();
  const app::AppOptions options = PlayOptions(600);
  for (auto _ : state) {
    if (app::RunPlay(options) != 0) state.SkipWithError("the game did not start");
  }
  state.counters["peak_rss_MB"] = StatusMegabytes("VmHWM");
  state.counters["rss_after_MB"] = StatusMegabytes("VmRSS");
  std::filesystem::remove(options.savePath);
}
BENCHMARK(BM_PlayMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
