// The save file's cost on the main thread: a record with 30 stages, 60 coins and 13 counters,
// written (JSON, cipher, Base64, crash-safe replace with sync) and read back.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/save/SaveDataStream.h"
#include "engine/platform/Files.h"

namespace {

using morvella::PlayerSaveData;
using morvella::SaveDataStream;

// Times writing and reading one filled save record in a temporary folder. SaveBench points the
// static file and save-stream state at that folder, fills the record and saves it once, so the
// read benchmark finds a file from its first iteration. Its destructor drops the cached state,
// resets the data folder and deletes the files. Since that state is static, only one SaveBench
// should be alive at a time.
struct SaveBench {
    SaveBench() {
        // The process id keeps benchmark processes running side by side out of each other's files.
        folder =
            std::filesystem::temp_directory_path() / ("morvella-save-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        engine::Files::SetDataFolder(folder);
        auto settings = std::make_shared<morvella::SaveDataStreamSettings>();
        settings->set_key("BenchKey01234567");
        settings->set_iv("BenchIv012345678");
        // Drops what an earlier benchmark in this process left behind, before the record is
        // fetched under the new settings.
        SaveDataStream::Forget();
        SaveDataStream::set_settings(settings);
        auto record = SaveDataStream::TryGetOrLoadPlayerSaveData();
        // Two flags a stage give the 60 coins; each stage also adds one cleared entry.
        for (int i = 0; i < 30; ++i) {
            const std::string id = "S" + std::to_string(i);
            record->stageSaveDataList().AddStageSaveData(id);
            record->stageSaveDataList().GetStageSaveData(id)->collection().AddCollectionFlag(id + "-a");
            record->stageSaveDataList().GetStageSaveData(id)->collection().AddCollectionFlag(id + "-b");
            record->clearedCPList().AddFlag("C" + std::to_string(i));
        }
        // The counter types are the enum values 0 to 12, holding 0, 100, ... 1200.
        for (int t = 0; t < 13; ++t)
            record->playingStat().statDataList().AddStatType(static_cast<morvella::StatType>(t), t * 100);
        SaveDataStream::SaveCachedData();
    }
    ~SaveBench() {
        SaveDataStream::Forget();
        engine::Files::SetDataFolder({});
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

void BM_SaveDataWrite(benchmark::State& state) {
    SaveBench bench;
    for (auto _ : state) SaveDataStream::SaveCachedData();
}
BENCHMARK(BM_SaveDataWrite)->Unit(benchmark::kMicrosecond);

void BM_SaveDataRead(benchmark::State& state) {
    SaveBench bench;
    for (auto _ : state) benchmark::DoNotOptimize(SaveDataStream::LoadPlayerSaveData());
}
BENCHMARK(BM_SaveDataRead)->Unit(benchmark::kMicrosecond);

}  // namespace
