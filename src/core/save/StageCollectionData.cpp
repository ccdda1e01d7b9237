/*
 * Keeps a stage's collected coins as a flat list of flags searched by id. Adding goes through the
 * lookup, so collecting a coin twice leaves one flag, and the new marks are counted and cleared
 * over the whole list.
 */
#include "core/save/StageCollectionData.h"

#include <algorithm>

namespace morvella {

void StageCollectionData::AddCollectionFlag(std::string_view id) {
    // An existing flag is left as it is, so a coin already shown doesn't turn new again. Appending
    // may reallocate the vector, which invalidates pointers from GetFlagData.
    if (!ContainsFlag(id)) _collectionFlags.emplace_back(std::string(id));
}

FlagData* StageCollectionData::GetFlagData(std::string_view id) {
    auto it = std::find_if(_collectionFlags.begin(), _collectionFlags.end(),
                           [id](const FlagData& f) { return f.id == id; });
    return it == _collectionFlags.end() ? nullptr : &*it;
}

const FlagData* StageCollectionData::GetFlagData(std::string_view id) const {
    // The cast selects the non-const overload, which only searches; without it this would call
    // itself.
    return const_cast<StageCollectionData*>(this)->GetFlagData(id);
}

bool StageCollectionData::ExitsNewFlag() const {
    return std::any_of(_collectionFlags.begin(), _collectionFlags.end(),
                       [](const FlagData& f) { return f.isNew; });
}

void StageCollectionData::TurnOffNewFlags() {
    for (FlagData& f : _collectionFlags) f.isNew = false;
}

int StageCollectionData::GetCollectionCount(bool isNew) const {
    return static_cast<int>(std::count_if(_collectionFlags.begin(), _collectionFlags.end(),
                                          [isNew](const FlagData& f) { return f.isNew == isNew; }));
}

}  // namespace morvella
