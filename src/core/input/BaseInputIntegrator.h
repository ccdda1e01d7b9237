#pragma once
// Hands out the swipe observers that suit the device. The last integrator to wake is the
// instance; it reads as absent once destroyed. The base hands out none.

#include "core/input/BaseSwipeObserver.h"
#include "engine/scene/Object.h"

namespace morvella {

class BaseInputIntegrator : public engine::Component {
public:
    /// The last integrator that woke, or nullptr.
    static BaseInputIntegrator* instance() { return _instance.get(); }

    virtual Common::Inputs::Bases::BaseSwipeObserver* GetFirstSwipeObserver() const { return nullptr; }
    virtual Common::Inputs::Bases::BaseSwipeObserver* GetSecondSwipeObserver() const { return nullptr; }

protected:
    void Awake() override { _instance = this; }

private:
    static engine::Ref<BaseInputIntegrator> _instance;
    static const bool _instanceReset;
};

}  // namespace morvella
