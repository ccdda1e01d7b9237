#pragma once
// A group of replacement units that the activation box turns into level objects. The base
// does nothing.

#include "stage/activation/BaseActivatedObject.h"

namespace morvella {

class BaseReplacementUnitGroup : public BaseActivatedObject {
public:
    void Activate() override {}
    virtual void RecalculateCollieion() {}
};

}  // namespace morvella
