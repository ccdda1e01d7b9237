#pragma once
// A placeholder of one level object inside a replacement group. The base does nothing and
// holds no record.

#include "stage/activation/BaseActivatedObject.h"
#include "stage/levels/FormationUnitData.h"

namespace morvella {

class BaseReplacementUnit : public BaseActivatedObject {
public:
    /// The authoring helpers over lists of units (stage/levels/authoring/FormationHelper.h).
    struct Helper;

    void Activate() override {}
    /// Null in the base.
    virtual FormationUnitData* GetUnitData() { return nullptr; }
    virtual void SetUnitData(const FormationUnitData& data) {}
    virtual void UpdateReplacementSettings() {}
};

}  // namespace morvella
