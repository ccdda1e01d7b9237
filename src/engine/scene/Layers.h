#pragma once
// The 32 named object layers. Physics keeps its collision matrix by these indices.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    /// Index of a named layer, or -1.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static void SetName(int layer, std::string name);
    /// Mask of the named layers (unknown names are skipped).
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
