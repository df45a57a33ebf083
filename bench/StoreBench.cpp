// What one saved write costs the main thread: a value set and flushed (one committed transaction), and
// a purchase (two values in one write group), on a save holding the game's usual keys. Reports the
// median, p99 and worst single write, since a frame cares about the slow ones.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/SqliteStore.h"
#include "platform/store/WriteGroup.h"

namespace {

using rr::SqliteStore;

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "railrush-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::unique_ptr<SqliteStore> openWithGameKeys(const std::string& dir, SqliteStore::DiskSync sync) {
  auto store = SqliteStore::Open(dir, sync);
  for (const char* key : {"key", "coin", "coinmuving", "van", "setting", "fly", "itemfly", "giay", "magnet",
                          "x2", "vanchinh", "vantron", "vancamap", "nvchinh", "nvgirl", "nvgau"})
    store->SetInt(key, 0);
  store->SetString("selectedvan", "vanchinh");
  store->SetString("nowcharacter", "princess2");
  store->Flush();
  return store;
}

void report(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))]; };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["p999_us"] = at(0.999);
  state.counters["max_us"] = micros.back();
}

template <class Write>
void measure(benchmark::State& state, SqliteStore::DiskSync sync, Write write) {
  BenchDir dir;
  auto store = openWithGameKeys(dir.path(), sync);
  std::vector<double> micros;
  micros.reserve(static_cast<size_t>(state.max_iterations));
  int32_t n = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    write(*store, ++n);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  report(state, micros);
}

void saveCoin(SqliteStore& store, int32_t n) {
  store.SetInt("coin", n);
  store.Flush();
}

void purchase(SqliteStore& store, int32_t n) {
  rr::WriteGroup group(store);
  store.SetInt("coin", store.GetInt("coin") - 500);
  store.Flush();
  store.SetInt("itemfly", n);
  store.Flush();
}

void BM_SaveCoin(benchmark::State& state) { measure(state, SqliteStore::DiskSync::Background, saveCoin); }
void BM_Purchase(benchmark::State& state) { measure(state, SqliteStore::DiskSync::Background, purchase); }
// The other setting, for comparison: every commit waits for the disk.
void BM_SaveCoinWaitingForDisk(benchmark::State& state) {
  measure(state, SqliteStore::DiskSync::EveryCommit, saveCoin);
}

}  // namespace

// Enough writes to meet several background checkpoints (one a second).
BENCHMARK(BM_SaveCoin)->Iterations(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Purchase)->Iterations(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveCoinWaitingForDisk)->Iterations(20000)->Unit(benchmark::kMicrosecond);
