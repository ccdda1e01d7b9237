#pragma once
// The integrator placed in a scene: with touch (a touch screen, or the mouse playing a
// finger) it hands out the two finger observers, otherwise the mouse observer for both.
//
//   {"type": "InputIntegrator", "_mouseSwipe": "Input/Mouse", "_firstTouchSwipe": "Input/Finger1",
//    "_secondTouchSwipe": "Input/Finger2"}

#include "core/input/BaseInputIntegrator.h"
#include "engine/scene/Reflect.h"

namespace morvella {

class InputIntegrator : public BaseInputIntegrator {
public:
    Common::Inputs::Bases::BaseSwipeObserver* GetFirstSwipeObserver() const override;
    Common::Inputs::Bases::BaseSwipeObserver* GetSecondSwipeObserver() const override;

    void set_mouseSwipe(Common::Inputs::Bases::BaseSwipeObserver* observer) { _mouseSwipe = observer; }
    void set_firstTouchSwipe(Common::Inputs::Bases::BaseSwipeObserver* observer) {
        _firstTouchSwipe = observer;
    }
    void set_secondTouchSwipe(Common::Inputs::Bases::BaseSwipeObserver* observer) {
        _secondTouchSwipe = observer;
    }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<Common::Inputs::Bases::BaseSwipeObserver> _mouseSwipe;
    engine::Ref<Common::Inputs::Bases::BaseSwipeObserver> _firstTouchSwipe;
    engine::Ref<Common::Inputs::Bases::BaseSwipeObserver> _secondTouchSwipe;
};

}  // namespace morvella
