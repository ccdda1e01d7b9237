#pragma once
// A replacement unit: when activated it creates the template of its table entry (the level
// core's table, kind `typeIdx.idx`, position `idx.idx`) at its own world position and
// rotation, at the scene's root. Any missing link (core, provider, table, entry, template)
// creates nothing, silently; the unit itself stays as it is.
//
//   {"type": "DefaultReplacementUnit", "unitData": {"typeIdx": {"idx": 0}, "idx": {"idx": 1}}}

#include "stage/levels/BaseReplacementUnit.h"

namespace morvella {

class DefaultReplacementUnit : public BaseReplacementUnit {
public:
    void Activate() override;
    /// The record, its placement first refreshed from the unit's local placement.
    FormationUnitData* GetUnitData() override;
    /// Stores the record and moves the unit to its local placement.
    void SetUnitData(const FormationUnitData& data) override;
    void UpdateReplacementSettings() override {}

    const FormationUnitData& unitData() const { return _unitData; }

    void Reflect(engine::Reflector& r) override;

private:
    FormationUnitData _unitData;
};

}  // namespace morvella
