#pragma once
// A bundle-name hook for scenes that was never filled in. Nothing in the game calls it.

#include <string>
#include <string_view>

namespace morvella::ABL {

class AssetBundleNameSolver {
public:
    /// No name ("").
    static std::string Solve(std::string_view sceneName);
};

}  // namespace morvella::ABL
