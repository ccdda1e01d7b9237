#pragma once
// Removes its object when its timer reports the time over.

#include "core/visibles/InvisibleTimer.h"

namespace morvella {

class InvisibleTimerDestroyer : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override { r("_timer", _timer); }
    void set_timer(InvisibleTimer* timer) { _timer = timer; }

protected:
    void Start() override;

private:
    engine::Ref<InvisibleTimer> _timer;
};

}  // namespace morvella
