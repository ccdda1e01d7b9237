/*
 * Drag events only move the stored positions, while a separate subscription publishes
 * `_recognized` in each update as long as `_isPressed` is set.
 */
#include "core/input/UISwipeObserver.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UI.h"

namespace morvella::Common::UI {

MV_REGISTER_COMPONENT(UISwipeObserver);

void UISwipeObserver::Start() {
    engine::UpdateStream::EveryUpdate()
        .Subscribe([this] {
            if (_isPressed && isActiveAndEnabled()) _recognized.OnNext(this);
        })
        .AddTo(this);
}

void UISwipeObserver::OnBeginDrag(engine::PointerEventData& data) {
    _isPressed = true;
    _startScreenPosition = _screenPosition = _prevScreenPosition = data.position;
    _begun.OnNext(this);
}

void UISwipeObserver::OnDrag(engine::PointerEventData& data) {
    if (_isPressed) Follow(data.position);
}

void UISwipeObserver::OnEndDrag(engine::PointerEventData& data) {
    if (!_isPressed) return;
    // Cleared first, so subscribers to the end find isPressed() false and the final position in
    // place.
    _isPressed = false;
    Follow(data.position);
    _ended.OnNext(this);
}

// The previous position is that of the last event, not the last frame, so it stays put while the
// finger rests.
void UISwipeObserver::Follow(engine::Vector2 position) {
    _prevScreenPosition = _screenPosition;
    _screenPosition = position;
}

}  // namespace morvella::Common::UI
