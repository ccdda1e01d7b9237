#pragma once
// A counter interface; nothing derives from it.

#include "engine/scene/Component.h"

namespace morvella {

class BaseCounter : public engine::Component {
public:
    virtual void Set(int v) {}
    virtual int Get() { return -1; }
    virtual void Increment() {}
};

}  // namespace morvella
