#pragma once
// Several tweens run as one: started together, updated together, finished when none runs.

#include <functional>
#include <vector>

#include "core/interp/IInterpolatable.h"

namespace morvella {

class IntrpGroup final : public IInterpolatable {
public:
    /// The members are not owned.
    IntrpGroup(std::function<void()> onFinish, std::vector<IInterpolatable*> members)
        : onFinish(std::move(onFinish)), _intrps(std::move(members)) {}

    std::function<void()> onFinish;

private:
    bool Update(float dt) override;
    bool NeedUpdate() override { return _isInterpolated; }
    void Interpolate() override;

    std::vector<IInterpolatable*> _intrps;
    bool _isInterpolated = false;
};

}  // namespace morvella
