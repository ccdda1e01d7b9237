/*
 * Each lookup is a linear search, and adding goes through the same search, which keeps ids unique.
 */
#include "core/save/FlagList.h"

#include <algorithm>

namespace morvella {

void FlagList::AddFlag(std::string_view id) {
    if (!Contains(id)) _flags.emplace_back(std::string(id));
}

// The pointer leads into the vector, so a later AddFlag or Clear can leave it dangling.
FlagData* FlagList::GetFlagData(std::string_view id) {
    auto it = std::find_if(_flags.begin(), _flags.end(), [id](const FlagData& f) { return f.id == id; });
    return it == _flags.end() ? nullptr : &*it;
}

const FlagData* FlagList::GetFlagData(std::string_view id) const {
    // The cast is sound because the other overload only reads the list.
    return const_cast<FlagList*>(this)->GetFlagData(id);
}

bool FlagList::ExitsNewFlag() const {
    return std::any_of(_flags.begin(), _flags.end(), [](const FlagData& f) { return f.isNew; });
}

void FlagList::TurnOffNewFlags() {
    for (FlagData& f : _flags) f.isNew = false;
}

}  // namespace morvella
