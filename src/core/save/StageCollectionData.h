#pragma once
// The coins collected in one stage: one flag per coin id, new until the card has shown it.

#include <string_view>
#include <vector>

#include "core/save/FlagData.h"

namespace morvella {

class StageCollectionData {
public:
    const std::vector<FlagData>& collectionFlags() const { return _collectionFlags; }

    /// Appends a new flag unless one with `id` exists.
    void AddCollectionFlag(std::string_view id);
    FlagData* GetFlagData(std::string_view id);
    const FlagData* GetFlagData(std::string_view id) const;
    bool ContainsFlag(std::string_view id) const { return GetFlagData(id) != nullptr; }
    bool ExitsNewFlag() const;
    void TurnOffNewFlags();
    int Count() const { return static_cast<int>(_collectionFlags.size()); }
    /// The number of flags whose isNew equals `isNew`.
    int GetCollectionCount(bool isNew) const;

    void Reflect(engine::Reflector& r) { r("_collectionFlags", _collectionFlags); }

private:
    std::vector<FlagData> _collectionFlags;
};

}  // namespace morvella
