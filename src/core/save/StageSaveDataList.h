#pragma once
// The reached stages in the order they were reached, one entry per waypoint id (exact
// comparison, first match wins). Entries are kept by address: adding one never moves the others.

#include <cstdint>
#include <deque>
#include <string_view>

#include "core/save/StageSaveData.h"

namespace morvella {

class StageSaveDataList {
public:
    std::deque<StageSaveData>& datas() { return _datas; }
    const std::deque<StageSaveData>& datas() const { return _datas; }

    /// The entry of `id`, or null.
    StageSaveData* GetStageSaveData(std::string_view id);
    const StageSaveData* GetStageSaveData(std::string_view id) const;
    /// False (and `entry` null) when there is no entry of `id`.
    bool TryGet(std::string_view id, StageSaveData*& entry);
    /// Appends a new entry unless one with `id` exists.
    void AddStageSaveData(std::string_view id);
    bool ContainsStageID(std::string_view id) const { return GetStageSaveData(id) != nullptr; }
    /// Coins collected over every stage.
    int GetAllCollectionCount() const;
    int GetTotalPlayCount() const;

    void Reflect(engine::Reflector& r) { r("_datas", _datas); }

private:
    std::deque<StageSaveData> _datas;
};

}  // namespace morvella
