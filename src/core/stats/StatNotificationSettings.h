#pragma once
// The two rank-tier tables of the rank-change notices: one for every per-statistic
// leaderboard, one for every stage leaderboard. A row starts a tier at a 0-based position and
// cuts it into steps of a width. A table must have at least two rows, the first at offset 0,
// and steps of at least 1; a table that breaks this is refused when the file is read (one
// log line names file and key) and the built-in table stands.
//
//   {"type": "StatNotificationSettings",
//    "_uniqueRankTierSettings": [{"_rankOffset": 0, "_notificationStep": 1}, {"_rankOffset": 10, "_notificationStep": 5}]}

#include <cstdint>
#include <string>
#include <vector>

#include "core/settings/MVSettingsAsset.h"

namespace morvella {

class StatNotificationSettings : public MVSettingsAsset {
public:
    struct RankTierSettings {
        std::int32_t _rankOffset = 0;
        std::int32_t _notificationStep = 1;

        void Reflect(engine::Reflector& r) {
            r("_rankOffset", _rankOffset)("_notificationStep", _notificationStep);
        }
    };
    using Table = std::vector<RankTierSettings>;

    /// {0, 1}, {10, 5}, {50, 25}.
    static const Table& BuiltInTable();
    /// Empty when `table` is usable, else what is wrong with it.
    static std::string Validate(const Table& table);

    const Table& uniqueRankTierSettings() const { return _uniqueRankTierSettings; }
    const Table& stageRankTierSettings() const { return _stageRankTierSettings; }

    void Reflect(engine::Reflector& r) override {
        r("_uniqueRankTierSettings", _uniqueRankTierSettings)("_stageRankTierSettings",
                                                              _stageRankTierSettings);
    }
    void Read(const nlohmann::json& json, engine::ReadContext& context) override;

private:
    Table _uniqueRankTierSettings = BuiltInTable();
    Table _stageRankTierSettings = BuiltInTable();
};

}  // namespace morvella
