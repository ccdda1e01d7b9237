/*
 * Holds a symmetric 32 by 32 bit matrix of layer pairs and a word of trigger flags, and derives
 * each trigger layer's group from the two. Both setters check their layers, edit the bits and then
 * call Regroup, so TriggerGroup reads groups that match the matrix.
 */
#include "engine/physics/LayerMatrix.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

const Logger log{"physics"};

bool IsLayer(int layer) {
    return layer >= 0 && layer <= 31;
}

}  // namespace

LayerMatrix::LayerMatrix() {
    // All ones includes each layer's own bit, so a layer meets itself until that pair is ignored.
    std::fill(std::begin(_masks), std::end(_masks), 0xFFFFFFFFu);
    std::fill(std::begin(_groups), std::end(_groups), -1);
}

bool LayerMatrix::SetIgnored(int layerA, int layerB, bool ignore) {
    if (!IsLayer(layerA) || !IsLayer(layerB)) {
        log.Warning("IgnoreLayerCollision: layers are 0..31, not {} and {}", layerA, layerB);
        return false;
    }
    // Both rows are written because Collide reads only the first layer's row. Ignoring 3 and 5
    // clears bit 5 (0x20) in row 3 and bit 3 (0x08) in row 5.
    std::uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    if (ignore) {
        _masks[layerA] &= ~bitB;
        _masks[layerB] &= ~bitA;
    } else {
        _masks[layerA] |= bitB;
        _masks[layerB] |= bitA;
    }
    Regroup();
    return true;
}

bool LayerMatrix::IsIgnored(int layerA, int layerB) const {
    if (!IsLayer(layerA) || !IsLayer(layerB)) return false;
    // A trigger layer paired with an ordinary one reads as ignored even while its matrix bit is
    // set.
    return !Collide(layerA, layerB);
}

std::uint32_t LayerMatrix::CollisionMask(int layer) const {
    if (!IsLayer(layer)) return 0;
    // With _triggers at 0x6, layer 1 keeps only bits 1 and 2 of its row, and layer 0 keeps all the
    // others.
    std::uint32_t sameKind = IsTrigger(layer) ? _triggers : ~_triggers;
    return _masks[layer] & sameKind;
}

bool LayerMatrix::SetTrigger(int layer, bool trigger) {
    if (!IsLayer(layer)) {
        log.Warning("SetTriggerLayer: layers are 0..31, not {}", layer);
        return false;
    }
    // Besides reporting no change, this makes the toggle below correct: the bit is known to differ
    // from the wanted value.
    if (IsTrigger(layer) == trigger) return false;
    _triggers ^= 1u << layer;
    Regroup();
    return true;
}

b2Filter LayerMatrix::ShapeFilter(int layer) const {
    static constexpr int kShared = 15;  // the bit of layers 15 to 31
    auto bit = [](int l) { return static_cast<uint16>(1u << std::min(l, kShared)); };
    b2Filter filter;
    const int own = layer & 31;
    filter.categoryBits = bit(own);
    filter.maskBits = 0;
    // One allowed layer among 15 to 31 opens the shared bit for all of them, so this filter can
    // pass too much but never too little.
    for (int other = 0; other < 32; ++other)
        if (Collide(own, other)) filter.maskBits |= bit(other);
    return filter;
}

void LayerMatrix::Regroup() {
    // Each trigger layer takes the group of the lowest trigger layer it reaches by meeting.
    std::fill(std::begin(_groups), std::end(_groups), -1);
    for (int layer = 0; layer < 32; ++layer) {
        // Layers are tried in ascending order, so the layer that starts a group is its lowest.
        if (!IsTrigger(layer) || _groups[layer] >= 0) continue;
        std::vector<int> open{layer};
        _groups[layer] = layer;
        while (!open.empty()) {
            const int at = open.back();
            open.pop_back();
            // Marking a layer as it is pushed makes it enter the list once. If 2 meets 5 and 5
            // meets 9, all three get group 2, even with 2 and 9 ignored.
            for (int other = 0; other < 32; ++other)
                if (_groups[other] < 0 && IsTrigger(other) && Collide(at, other)) {
                    _groups[other] = layer;
                    open.push_back(other);
                }
        }
    }
}

}  // namespace engine
