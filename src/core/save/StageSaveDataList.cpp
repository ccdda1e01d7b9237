/*
 * Finds, adds and totals stage entries by scanning the list from the front. Adding checks for the
 * id first, which keeps ids unique among entries made here and the order that of first arrival.
 */
#include "core/save/StageSaveDataList.h"

#include <algorithm>

namespace morvella {

StageSaveData* StageSaveDataList::GetStageSaveData(std::string_view id) {
    auto it =
        std::find_if(_datas.begin(), _datas.end(), [id](const StageSaveData& s) { return s.id() == id; });
    // The address stays valid when entries are appended, since a deque doesn't move its elements
    // at push_back; erasing or clearing would end that.
    return it == _datas.end() ? nullptr : &*it;
}

const StageSaveData* StageSaveDataList::GetStageSaveData(std::string_view id) const {
    return const_cast<StageSaveDataList*>(this)->GetStageSaveData(id);
}

bool StageSaveDataList::TryGet(std::string_view id, StageSaveData*& entry) {
    // Written on a miss too, so a pointer left from an earlier call is replaced by null.
    entry = GetStageSaveData(id);
    return entry != nullptr;
}

void StageSaveDataList::AddStageSaveData(std::string_view id) {
    if (!ContainsStageID(id)) _datas.emplace_back(std::string(id));
}

int StageSaveDataList::GetAllCollectionCount() const {
    int total = 0;
    for (const StageSaveData& s : _datas) total += s.collection().Count();
    return total;
}

int StageSaveDataList::GetTotalPlayCount() const {
    int total = 0;
    for (const StageSaveData& s : _datas) total += s.playCount();
    return total;
}

}  // namespace morvella
