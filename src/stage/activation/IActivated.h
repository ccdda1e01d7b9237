#pragma once
// Something that is switched on and off by activation; each call answers whether it changed.

namespace morvella {

class IActivated {
public:
    virtual ~IActivated() = default;
    virtual bool Activate() = 0;
    virtual bool Disactivate() = 0;
};

}  // namespace morvella
