#pragma once
// A list of flag ids in the order they were added, at most one per id (exact comparison,
// first match wins). The save record keeps the passed checkpoints in one.

#include <string_view>
#include <vector>

#include "core/save/FlagData.h"

namespace morvella {

class FlagList {
public:
    const std::vector<FlagData>& flags() const { return _flags; }

    /// Appends a new flag unless one with `id` exists (that one is left as it is).
    void AddFlag(std::string_view id);
    /// The flag with `id`, or null.
    FlagData* GetFlagData(std::string_view id);
    const FlagData* GetFlagData(std::string_view id) const;
    bool Contains(std::string_view id) const { return GetFlagData(id) != nullptr; }
    int FlagsCount() const { return static_cast<int>(_flags.size()); }
    /// Whether any flag is still new.
    bool ExitsNewFlag() const;
    void TurnOffNewFlags();
    void Clear() { _flags.clear(); }

    void Reflect(engine::Reflector& r) { r("_flags", _flags); }

private:
    std::vector<FlagData> _flags;
};

}  // namespace morvella
