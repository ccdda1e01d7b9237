/*
 * Passes pointer events on to subscribers after storing a copy of each in `_last`. Two flags track
 * a press: `_held` lasts until the release, `_pressSeen` until the click, so events without a
 * press seen here are ignored.
 */
#include "core/input/UIClickObserver.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UI.h"

namespace morvella::Common::UI {

MV_REGISTER_COMPONENT(UIClickObserver);

const engine::PointerEventData& UIClickObserver::ev() const {
    // Falls back to the stored copy when the event system is gone or no longer knows the pointer.
    if (_held)
        if (engine::EventSystem* system = _system.get())
            if (const engine::PointerEventData* live = system->GetPointer(_last.pointerId)) return *live;
    return _last;
}

void UIClickObserver::Keep(const engine::PointerEventData& data, bool held) {
    _last = data;
    _held = held;
    _system = engine::EventSystem::current();
}

void UIClickObserver::OnPointerClick(engine::PointerEventData& data) {
    if (!_pressSeen) return;
    _pressSeen = false;
    Keep(data, false);
    _click.OnNext(data);
}

void UIClickObserver::OnPointerDown(engine::PointerEventData& data) {
    _pressSeen = true;
    Keep(data, true);
    _down.OnNext(data);
}

void UIClickObserver::OnPointerUp(engine::PointerEventData& data) {
    if (!_pressSeen) return;
    // `_pressSeen` stays set, or the click that follows this release would be ignored.
    Keep(data, false);
    _up.OnNext(data);
}

void UIClickObserver::OnDisable() {
    _pressSeen = false;
    if (!_held) return;
    // Must come before `_held` is cleared, as ev() reads the live record only while it is set.
    _last = ev();  // its release will not reach this observer
    _held = false;
}

}  // namespace morvella::Common::UI
