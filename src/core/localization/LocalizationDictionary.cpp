/*
 * Finds a key's translations by binary search and, on reading the asset, checks the ascending
 * order that the search depends on.
 */
#include "core/localization/LocalizationDictionary.h"

#include <stdexcept>

#include "engine/scene/TypeRegistry.h"

namespace morvella {
MV_REGISTER_ASSET(LocalizationDictionary);

const std::vector<Translation>* LocalizationDictionary::TryGetValue(LocalizationKey key) const {
    // Needed because the loop reads a row before it compares the bounds.
    if (rows.empty()) return nullptr;
    const auto wanted = static_cast<std::int32_t>(key);
    size_t lo = 0;
    size_t hi = rows.size();
    size_t mid = hi / 2;
    while (true) {
        // The range still open is [lo, hi). With keys -5, 2, 9 and 9 wanted, mid 1 holds 2, so lo
        // becomes 2 and the next mid finds 9.
        const Row& row = rows[mid];
        // Points into `rows`, so it holds only while the rows are unchanged.
        if (row.key == wanted) return &row.translations;
        if (row.key > wanted)
            hi = mid;
        else
            lo = mid + 1;
        if (lo >= hi) return nullptr;
        mid = lo + (hi - lo) / 2;
    }
}

void LocalizationDictionary::CheckLanguage(int language) const {
    if (language < 0 || language >= languageCountValue)
        throw std::out_of_range("Language index out of range");
}

void LocalizationDictionary::Read(const nlohmann::json& json, engine::ReadContext& context) {
    MVSettingsAsset::Read(json, context);
    for (size_t i = 1; i < rows.size(); ++i) {
        // `>=` also catches duplicate keys. Only the first offending row is reported, and the rows
        // stay loaded as read.
        if (rows[i - 1].key >= rows[i].key) {
            context.PushKey("rows");
            context.PushKey(std::to_string(i));
            context.Error("not in ascending key order (key " +
                          LocalizationKeyLabel(static_cast<LocalizationKey>(rows[i].key)) +
                          "); later texts may not be found");
            // Two pops match the two pushes, so the context is back at its earlier path on return.
            context.PopKey();
            context.PopKey();
            return;
        }
    }
}

}  // namespace morvella
