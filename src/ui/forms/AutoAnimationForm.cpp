/*
 * Counts down scaled frame time and ends the form's wait when the time is used up or a click sets
 * the skip flag.
 */
#include "ui/forms/AutoAnimationForm.h"

#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(AutoAnimationForm);

void AutoAnimationForm::Reflect(engine::Reflector& r) {
    BaseAnimationForm::Reflect(r);
    r("_timeToHideAutomatically", _timeToHideAutomatically)("_clickObserver", _clickObserver);
}

void AutoAnimationForm::Start() {
    BaseAnimationForm::Start();
    if (Common::UI::UIClickObserver* observer = _clickObserver.get()) {
        observer->click().Subscribe([this](const engine::PointerEventData&) { _skip = true; }).AddTo(this);
    }
}

engine::Routine AutoAnimationForm::Process() {
    // Drops a skip left from the last show or made during the show delay.
    _skip = false;
    // A copy, so changing the setting mid-show affects the next show only; 0 or less ends the wait
    // at once.
    float remaining = _timeToHideAutomatically;
    while (!_skip && remaining > 0) {
        remaining -= engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
}

}  // namespace morvella
