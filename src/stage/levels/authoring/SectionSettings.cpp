/*
 * Fills a section in two stages: Allocate turns an area into grid positions, and Locate puts a
 * randomly picked formation at some of them, building each group through MVLevelUtility. Locate
 * adds to whatever the section already holds; Remove empties it. The positions become local ones
 * under the section, so the area is read in the section's own space.
 */
#include "stage/levels/authoring/SectionSettings.h"

#include <cmath>

#include "core/helpers/MVGlobalUtility.h"
#include "engine/core/Random.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/levels/authoring/FormationSettings.h"
#include "stage/levels/authoring/MVLevelUtility.h"
#include "stage/levels/authoring/Sections.h"

namespace morvella {

std::vector<engine::Vector3> RectSectionAllocationSettingsObject::Allocate(const engine::Rect& area,
                                                                           engine::Vector2 gridSize) const {
    // Also refuses NaN, which fails every comparison, before it can reach the divisions.
    if (!(gridSize.x > 0) || !(gridSize.y > 0)) return {};
    const int nx = std::max(0, static_cast<int>(std::floor(area.width / gridSize.x)));
    const int ny = std::max(0, static_cast<int>(std::floor(area.height / gridSize.y)));
    std::vector<engine::Vector3> points;
    points.reserve(static_cast<size_t>(nx) * static_cast<size_t>(ny));
    // The grid is laid out around the point (xMin, yMin): with xMin 0, width 20 and grid 10 the
    // columns lie at x -5 and 5. The y index runs fastest.
    for (int ix = 0; ix < nx; ++ix)
        for (int iy = 0; iy < ny; ++iy)
            points.push_back(
                {area.xMin() - area.width / 2 + gridSize.x * static_cast<float>(ix) + gridSize.x / 2,
                 area.yMin() - area.height / 2 + gridSize.y * static_cast<float>(iy) + gridSize.y / 2, 0});
    return points;
}

void RandomSectionLocationSettingsObject::Reflect(engine::Reflector& r) {
    r("randomRange", randomRange);
}

void RandomSectionLocationSettingsObject::Locate(BaseSection* section,
                                                 const std::vector<engine::Vector3>& positions,
                                                 const FormationList& formations) {
    if (positions.empty() || formations.empty()) return;
    // With a null section the groups become roots of the active scene.
    engine::Transform* parent = section ? &section->transform() : nullptr;
    for (const engine::Vector3& position : positions) {
        // The pick is drawn before CreateGroup makes its own draw, and is used up even if the
        // position then stays empty. Changing this order changes the layout a fixed random state
        // gives.
        const int pick = engine::Random::Range(0, static_cast<int>(formations.size()));
        CreateGroup(position, formations[static_cast<size_t>(pick)].get(), parent);
    }
}

DefaultReplacementUnitGroup* RandomSectionLocationSettingsObject::CreateGroup(
    engine::Vector3 position, const BaseFormationSettingsObject* formationSettings,
    engine::Transform* parent) const {
    // Builds only on a draw of 0, so about one position in `randomRange` gets a group: with 2,
    // about half of them. A null result therefore also stands for a skipped position, not just a
    // missing formation.
    if (engine::Random::Range(0, randomRange) != 0) return nullptr;
    return MVLevelUtility::CreateGroup(position, formationSettings, parent);
}

void RandomSectionLocationSettingsObject::Remove(BaseSection* section) {
    // Clears the section's children whether or not Locate made them.
    if (section) MVGlobalUtility::DestroyChildrenImmidiate(&section->transform());
}

MV_REGISTER_ASSET(BaseSectionAllocationSettingsObject);
MV_REGISTER_ASSET(RectSectionAllocationSettingsObject);
MV_REGISTER_ASSET(BaseSectionLocationSettingsObject);
MV_REGISTER_ASSET(RandomSectionLocationSettingsObject);

}  // namespace morvella
