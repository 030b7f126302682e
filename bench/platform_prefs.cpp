// The preference store's two costs the game pays: the end-of-frame flush when nothing changed (every frame),
// and a full save of a typical store (after a level, a purchase, a setting).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/prefs/prefs_store.h"

namespace {

namespace fs = std::filesystem;

fs::path BenchFolder(const char* name) {
  return fs::temp_directory_path() / ("popvale-bench-prefs-" + std::to_string(::getpid()) + "-" + name);
}

// 200 keys in the proportions the game uses: mostly counters, some settings, some short texts.
void Fill(engine::PrefsStore& store) {
  for (int i = 0; i < 200; ++i) {
    const std::string key = "level_" + std::to_string(i) + "_stars";
    if (i % 4 == 0)
      store.SetFloat(key, float(i) * 0.125f);
    else if (i % 4 == 1)
      store.SetString(key, "completed on day " + std::to_string(19000 + i));
    else
      store.SetInt(key, i * 3);
  }
}

void BM_PrefsFlushIfChangedClean(benchmark::State& state) {
  const fs::path folder = BenchFolder("flush");
  engine::PrefsStore store((folder / "prefs.dat").string());
  Fill(store);
  store.Save();
  for (auto _ : state) benchmark::DoNotOptimize(store.FlushIfChanged());
  std::error_code ec;
  fs::remove_all(folder, ec);
}
BENCHMARK(BM_PrefsFlushIfChangedClean);

// Includes the two fsyncs, so it measures the disk as much as the code.
void BM_PrefsSave200Keys(benchmark::State& state) {
  const fs::path folder = BenchFolder("save");
  engine::PrefsStore store((folder / "prefs.dat").string());
  Fill(store);
  int counter = 0;
  for (auto _ : state) {
    store.SetInt("counter", ++counter);
    benchmark::DoNotOptimize(store.Save());
  }
  state.SetItemsProcessed(state.iterations());
  std::error_code ec;
  fs::remove_all(folder, ec);
}
BENCHMARK(BM_PrefsSave200Keys)->Unit(benchmark::kMicrosecond);

}  // namespace
