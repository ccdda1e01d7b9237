/*
 * Reads a settings asset field by field and sums up in one warning how many values were malformed.
 */
#include "core/settings/MVSettingsAsset.h"

#include "engine/core/Log.h"

namespace morvella {
namespace {

const engine::Logger log{"settings"};

}  // namespace

void MVSettingsAsset::Read(const nlohmann::json& json, engine::ReadContext& context) {
    if (!json.is_object()) {
        log.Error("{}: settings must be a JSON object; every field keeps its default", context.file());
        return;
    }
    // The context's count may already hold earlier errors, so only the difference belongs to this
    // asset: 2 before and 5 after means 3 here.
    const int before = context.errorCount();
    engine::ReadFields(json, *this, context);
    const int errors = context.errorCount() - before;
    if (errors > 0)
        log.Warning("{}: {} malformed value{}; the code defaults stand for {}", context.file(), errors,
                    errors == 1 ? "" : "s", errors == 1 ? "that key" : "those keys");
}

}  // namespace morvella
