/*
 * Fills a rectangle with the centres of whole grid cells, column by column, and binds the
 * generator's fields to their stored keys.
 */
#include "stage/levels/authoring/SectionGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/levels/authoring/ActivatedGroups.h"

namespace morvella {

std::vector<engine::Vector3> TempSectionGenerator1::GeneratePositionByGrid(const engine::Rect& rect) const {
    // Written as a negated `>` so that NaN is refused as well as zero and negative sizes, before
    // the divisions below.
    if (!(gridSize.x > 0) || !(gridSize.y > 0)) return {};
    // Rounding down drops a partial cell at the far edge: width 25 with grid 10 gives 2 columns. A
    // negative width gives 0 instead of a negative count.
    const int nx = std::max(0, static_cast<int>(std::floor(rect.width / gridSize.x)));
    const int ny = std::max(0, static_cast<int>(std::floor(rect.height / gridSize.y)));
    std::vector<engine::Vector3> points(static_cast<size_t>(nx) * static_cast<size_t>(ny));
    for (int ix = 0; ix < nx; ++ix)
        for (int iy = 0; iy < ny; ++iy)
            points[static_cast<size_t>(ix * ny + iy)] = {
                rect.xMin() + static_cast<float>(ix) * gridSize.x + gridSize.x / 2,
                rect.yMin() + static_cast<float>(iy) * gridSize.y + gridSize.y / 2, 0};
    return points;
}

void TempSectionGenerator1::Reflect(engine::Reflector& r) {
    r("groupList", groupList)("randomRange", randomRange)("gridSize", gridSize);
}

MV_REGISTER_COMPONENT(TempSectionGenerator1);

}  // namespace morvella
