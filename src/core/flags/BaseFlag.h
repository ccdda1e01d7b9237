#pragma once
// A named switch other components read and set.

#include "engine/scene/Component.h"

namespace morvella {

class BaseFlag : public engine::Component {
public:
    virtual void SetFlag(bool value) {}
    virtual bool GetFlag() { return false; }
};

}  // namespace morvella
