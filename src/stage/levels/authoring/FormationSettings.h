#pragma once
// Formations: reusable arrangements of replacement units that a group is built from. The
// older record form (`TempFormationSettingsObject1`) holds level-object records instead and
// takes nothing.
//
//   {"type": "DefaultFormationSettingsObject", "offsetFromGravity": [0, 0, 0],
//    "unitDatas": [{"localPosition": [-2, 0, 0], "typeIdx": {"idx": 0}, "idx": {"idx": 1}}]}

#include <vector>

#include "core/settings/MVSettingsAsset.h"
#include "engine/core/Math.h"
#include "stage/levels/FormationUnitData.h"

namespace morvella {

class BaseFormationSettingsObject : public MVSettingsAsset {
public:
    virtual void SetOffsetFromGravity(engine::Vector3 offset) {}
    virtual engine::Vector3 GetOffsetFromGravity() const { return {}; }
    virtual void SetDatas(const std::vector<FormationUnitData>& datas) {}
    /// None (empty) in the base.
    virtual std::vector<FormationUnitData> GetDatas() const { return {}; }
};

class DefaultFormationSettingsObject : public BaseFormationSettingsObject {
public:
    void SetOffsetFromGravity(engine::Vector3 offset) override { offsetFromGravity = offset; }
    engine::Vector3 GetOffsetFromGravity() const override { return offsetFromGravity; }
    void SetDatas(const std::vector<FormationUnitData>& datas) override { unitDatas = datas; }
    std::vector<FormationUnitData> GetDatas() const override { return unitDatas; }

    void Reflect(engine::Reflector& r) override;

    /// Subtracted from every unit's local position when a group is built.
    engine::Vector3 offsetFromGravity;
    std::vector<FormationUnitData> unitDatas;
};

/// One placed level object of the older records.
struct LevelObjectData {
    engine::Vector3 LocalPosition;
    int ReplacementTableIdx = 0;
    int ReplacementIdx = 0;

    engine::Vector3 GetLocalPosition() const { return LocalPosition; }
    int GetReplacementTableIdx() const { return ReplacementTableIdx; }
    int GetReplacementIdx() const { return ReplacementIdx; }

    void Reflect(engine::Reflector& r) {
        r("LocalPosition", LocalPosition)("ReplacementTableIdx", ReplacementTableIdx)("ReplacementIdx",
                                                                                      ReplacementIdx);
    }
};

struct TempFormationSettingsObject1 {
    std::vector<LevelObjectData> Datas;

    const std::vector<LevelObjectData>& GetDatas() const { return Datas; }
    void SetDatas(const std::vector<LevelObjectData>&) {}

    void Reflect(engine::Reflector& r) { r("Datas", Datas); }
};

}  // namespace morvella
