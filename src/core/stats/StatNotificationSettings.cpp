/*
 * Reads the two rank tier tables and makes sure each can be used. The base class fills the fields
 * first, then each table is validated, and a faulty one is replaced as a whole.
 */
#include "core/stats/StatNotificationSettings.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger log{"online"};

}  // namespace

MV_REGISTER_ASSET(StatNotificationSettings);

const StatNotificationSettings::Table& StatNotificationSettings::BuiltInTable() {
    static const Table table = {{0, 1}, {10, 5}, {50, 25}};
    return table;
}

std::string StatNotificationSettings::Validate(const Table& table) {
    // The size test must come first, because front() on an empty table is undefined.
    if (table.size() < 2) return "a tier table needs at least two rows";
    if (table.front()._rankOffset > 0) return "the first tier must start at offset 0";
    // Rows are counted from 0 in the message: {{0, 1}, {10, 0}} gives "row 1 has a step below 1".
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i]._notificationStep < 1) return "row " + std::to_string(i) + " has a step below 1";
    return {};
}

void StatNotificationSettings::Read(const nlohmann::json& json, engine::ReadContext& context) {
    MVSettingsAsset::Read(json, context);
    // The pairs hold pointers, so the replacement below reaches the member itself. Each table is
    // judged alone: a fault in one leaves the other as read.
    for (auto [key, table] : {std::pair{"_uniqueRankTierSettings", &_uniqueRankTierSettings},
                              std::pair{"_stageRankTierSettings", &_stageRankTierSettings}}) {
        std::string fault = Validate(*table);
        if (fault.empty()) continue;
        log.Error("{}: {}: {}; the built-in tier table is used", context.file(), key, fault);
        *table = BuiltInTable();
    }
}

}  // namespace morvella
