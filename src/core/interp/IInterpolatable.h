#pragma once
// Something an owner advances by hand with the time step it chooses: a tween or a group of them.

namespace morvella {

class IInterpolatable {
public:
    virtual ~IInterpolatable() = default;
    /// Advances by `dt` seconds; answers whether it still runs.
    virtual bool Update(float dt) = 0;
    virtual bool NeedUpdate() = 0;
    /// Starts, or restarts, it.
    virtual void Interpolate() = 0;
};

}  // namespace morvella
