// Loading the game's settings from disk: the root settings with everything it names (route,
// statistics, text keys, fonts, the provider and its dictionary), and the dictionary alone.

#include <benchmark/benchmark.h>

#include "core/localization/LocalizationDictionary.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Log.h"
#include "engine/scene/Asset.h"

namespace {

// Times loading the root settings, loading the dictionary alone, and single lookups in a loaded
// dictionary. The two load benchmarks clear the asset cache in every iteration, so each pass loads
// afresh instead of getting the cached object; the lookup benchmark loads once before its loop.
void BM_SettingsLoad(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    engine::Assets::SetRoot(MORVELLA_GAME_ASSETS);
    for (auto _ : state) {
        engine::Assets::ClearCache();
        auto settings = engine::Assets::Get<morvella::MVGameSettings>("settings/MVGameSettings");
        // Checks through to the dictionary, so a load that stops at the root is reported as an
        // error and not as a fast time.
        if (!settings || !settings->localizationProvider()->mainDictionary())
            state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(settings);
    }
}
BENCHMARK(BM_SettingsLoad)->Unit(benchmark::kMillisecond);

void BM_DictionaryLoad(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    engine::Assets::SetRoot(MORVELLA_GAME_ASSETS);
    for (auto _ : state) {
        engine::Assets::ClearCache();
        auto dictionary =
            engine::Assets::Get<morvella::LocalizationDictionary>("localization/LocalizationDictionary");
        // Demands exactly as many rows as there are keys, so a partly read dictionary does not
        // count as loaded.
        if (!dictionary || dictionary->rows.size() != morvella::AllLocalizationKeys().size())
            state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(dictionary);
    }
}
BENCHMARK(BM_DictionaryLoad)->Unit(benchmark::kMillisecond);

void BM_DictionaryLookup(benchmark::State& state) {
    engine::Assets::SetRoot(MORVELLA_GAME_ASSETS);
    auto dictionary =
        engine::Assets::Get<morvella::LocalizationDictionary>("localization/LocalizationDictionary");
    size_t i = 0;
    // Fetched once, outside the timed loop. The list must not be empty, as its size is the divisor
    // below.
    const auto keys = morvella::AllLocalizationKeys();
    for (auto _ : state) {
        benchmark::DoNotOptimize(dictionary->TryGetValue(keys[i].key));
        // Walks the keys in turn and wraps at the end, so the time averages over different keys
        // rather than one repeated lookup.
        i = (i + 1) % keys.size();
    }
}
BENCHMARK(BM_DictionaryLookup);

}  // namespace
