#pragma once
// How a section is filled: the allocation asset lays grid points over an area, the location
// asset builds groups from formations at those points and clears the section again.
//
//   {"type": "RectSectionAllocationSettingsObject"}
//   {"type": "RandomSectionLocationSettingsObject", "randomRange": 2}

#include <memory>
#include <vector>

#include "core/settings/MVSettingsAsset.h"
#include "engine/core/Math.h"

namespace morvella {

class BaseSection;
class BaseFormationSettingsObject;
class DefaultReplacementUnitGroup;

class BaseSectionAllocationSettingsObject : public MVSettingsAsset {
public:
    /// None (empty) in the base.
    virtual std::vector<engine::Vector3> Allocate(const engine::Rect& area, engine::Vector2 gridSize) const {
        return {};
    }
    virtual void OnGizmos(BaseSection* section) {}
};

class RectSectionAllocationSettingsObject : public BaseSectionAllocationSettingsObject {
public:
    /// The centres of the grid's cells, column first; the area's stored position is taken as
    /// its centre. A grid size of 0 or less gives no points.
    std::vector<engine::Vector3> Allocate(const engine::Rect& area, engine::Vector2 gridSize) const override;
};

using FormationList = std::vector<std::shared_ptr<BaseFormationSettingsObject>>;

class BaseSectionLocationSettingsObject : public MVSettingsAsset {
public:
    virtual void Locate(BaseSection* section, const std::vector<engine::Vector3>& positions,
                        const FormationList& formations) {}
    virtual void Remove(BaseSection* section) {}
    virtual void OnGizmos(BaseSection* section) {}
};

class RandomSectionLocationSettingsObject : public BaseSectionLocationSettingsObject {
public:
    /// Per position: a formation drawn from `formations`, then a second draw from
    /// [0, randomRange) that builds the group only when it is 0. Nothing without formations.
    void Locate(BaseSection* section, const std::vector<engine::Vector3>& positions,
                const FormationList& formations) override;
    /// Destroys every child of the section at once.
    void Remove(BaseSection* section) override;
    DefaultReplacementUnitGroup* CreateGroup(engine::Vector3 position,
                                             const BaseFormationSettingsObject* formationSettings,
                                             engine::Transform* parent) const;

    void Reflect(engine::Reflector& r) override;

    int randomRange = 2;
};

}  // namespace morvella
