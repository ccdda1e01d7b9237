#pragma once
// The kind names of the replacement table, in kind-index order, as the authoring tools list
// them.

#include <array>
#include <string_view>

namespace morvella {

class LevelDefine {
public:
    static constexpr std::array<const char*, 9> objectTypes{"Common Chara",  "Special Chara", "Common Item",
                                                            "Move Obstacle", "Obstacle",      "Other",
                                                            "Environment",   "Experimental",  "Star"};

    /// Null outside 0..8.
    static const char* Idx2Type(int idx);
    /// The first index whose name is exactly `type`; -1 for none.
    static int Type2Idx(std::string_view type);
};

}  // namespace morvella
