// Cost of SettingsStore::save() on a store that already holds a realistic number of preferences.

#include "platform/store/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::SettingsStore;

// Times writing a settings store to disk after one change and after fifty. Each benchmark run
// fills and saves its own store in a fresh temporary directory before the clock starts, and the
// directory goes when the run ends.
constexpr int kExistingKeys = 200;

struct BenchStore {
    fs::path dir;
    std::unique_ptr<SettingsStore> store;

    BenchStore() {
        // mkdtemp overwrites the X's in this buffer with the unique name. If it fails, `dir` stays
        // empty and `store` null, which the benchmarks check.
        std::string templ = (fs::temp_directory_path() / "skyturn-bench-store-XXXXXX").string();
        if (mkdtemp(templ.data()) == nullptr)
            return;
        dir = templ;
        SettingsStore::OpenResult result{};
        std::string message;
        store = SettingsStore::open(dir, result, message);
        if (!store)
            return;
        for (int i = 0; i < kExistingKeys; ++i)
            store->setString("pref." + std::to_string(i), "value " + std::to_string(i));
        // Saved now so the first timed save does not carry the 200 initial keys.
        store->save();
    }
    ~BenchStore() {
        // The store is closed before its directory is deleted.
        store.reset();
        if (!dir.empty())
            fs::remove_all(dir);
    }
};

void BM_SaveAfterOneChange(benchmark::State& state) {
    BenchStore bench;
    if (!bench.store) {
        state.SkipWithError("cannot open store");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        // The value rises on each pass, so there is a real change to save.
        bench.store->setInt("audio.volume", ++i);
        if (!bench.store->save())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveAfterOneChange);

void BM_SaveAfter50Changes(benchmark::State& state) {
    BenchStore bench;
    if (!bench.store) {
        state.SkipWithError("cannot open store");
        return;
    }
    std::vector<std::string> keys;
    // Keys run from pref.0 to pref.147, all among the existing 200, so the store does not grow.
    for (int k = 0; k < 50; ++k)
        keys.push_back("pref." + std::to_string(k * 3));
    int i = 0;
    for (auto _ : state) {
        ++i;
        for (const std::string& key : keys)
            bench.store->setInt(key, i);
        if (!bench.store->save())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveAfter50Changes);

} // namespace
