#pragma once
// The older section generator: grid points over a rectangle taken from its lower-left corner.
// Its group list and random range are kept for the scenes; nothing reads them.
//
//   {"type": "TempSectionGenerator1", "gridSize": [10, 10]}

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class TempActivatedGroup1;

class BaseSectionGenerator : public engine::Component {
public:
    virtual void Generate(const engine::Rect& rect) {}
    /// None (empty) in the base.
    virtual std::vector<engine::Vector3> GeneratePositions(const engine::Rect& rect) const { return {}; }
};

class TempSectionGenerator1 : public BaseSectionGenerator {
public:
    void Generate(const engine::Rect& rect) override {}
    void Generate(engine::Vector3 position) {}
    std::vector<engine::Vector3> GeneratePositions(const engine::Rect& rect) const override {
        return GeneratePositionByGrid(rect);
    }
    /// Element ix * ny + iy is the centre of cell (ix, iy); a grid size of 0 or less gives none.
    std::vector<engine::Vector3> GeneratePositionByGrid(const engine::Rect& rect) const;

    void Reflect(engine::Reflector& r) override;

    std::vector<engine::Ref<TempActivatedGroup1>> groupList;
    int randomRange = 2;
    engine::Vector2 gridSize{10, 10};
};

}  // namespace morvella
