#pragma once
// The named sorting layers, back to front. Renderers draw by (sorting layer, order in layer),
// then farther (greater z) first, then in creation order. There is always a "Default" layer;
// the game sets its list at start.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
public:
    /// Names from back to front. "Default" is added at the front when missing.
    static void SetNames(std::vector<std::string> backToFront);
    static const std::vector<std::string>& names();
    /// Position of the layer from the back; an unknown name counts as "Default" (logged once per name).
    static int ValueOf(std::string_view name);
    /// Changes with every SetNames, so renderers can keep their value cached.
    static int version();
};

}  // namespace engine
