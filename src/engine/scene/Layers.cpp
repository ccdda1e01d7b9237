/*
 * Holds the 32 layer names in a table built on first use, with five slots named at the start and
 * the rest empty. Lookups go from name to index or back, and GetMask turns names into bits.
 */
#include "engine/scene/Layers.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    auto& names = Names();
    // Unnamed slots are passed over, so an empty name gives -1; of duplicate names the lowest
    // index wins.
    for (int i = 0; i < 32; ++i)
        if (!names[i].empty() && names[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? Names()[layer] : std::string();
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) Names()[layer] = std::move(name);
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    // With the starting names, "Water" and "UI" give 16 | 32 = 48.
    for (std::string_view name : names)
        if (int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    return mask;
}

}  // namespace engine
