/*
 * Ignores its argument and answers with an empty string.
 */
#include "startup/bundles/AssetBundleNameSolver.h"

namespace morvella::ABL {

std::string AssetBundleNameSolver::Solve(std::string_view) {
    return {};
}

}  // namespace morvella::ABL
