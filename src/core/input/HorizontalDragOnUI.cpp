/*
 * Turns interface drag callbacks into one `onDrag` call per frame. The callbacks only record
 * pointer positions and move the cursor, while Frame, subscribed in Start, reads the latest
 * position and builds the vector, so several pointer moves within a frame merge into one call.
 * `_isDragging` joins the two sides: OnBeginDrag sets it, OnEndDrag or OnDisable clears it, and
 * the other handlers do nothing without it.
 */
#include "core/input/HorizontalDragOnUI.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/streams/Stream.h"
#include "engine/ui/UI.h"

namespace morvella {

MV_REGISTER_COMPONENT(HorizontalDragOnUI);

void HorizontalDragOnUI::Reflect(engine::Reflector& r) {
    r("diffType", _diffType)("cursorImg", _cursorImg)("onDrag", _onDrag);
}

void HorizontalDragOnUI::Start() {
    // An image left visible in the scene would otherwise show before the first drag.
    ShowCursor(false);
    engine::UpdateStream::EveryUpdate().Subscribe([this] { Frame(); }).AddTo(this);
}

void HorizontalDragOnUI::OnDisable() {
    if (!_isDragging) return;
    _isDragging = false;
    ShowCursor(false);
}

void HorizontalDragOnUI::OnBeginDrag(engine::PointerEventData& data) {
    // All three start at the press, so the first Delta includes movement made before the drag was
    // recognised: pressed at x 100 and now at 112, it gives 12, then 0 at rest.
    _positionAtDowned = _positionAtPrevious = _positionAtCurrent = data.pressPosition;
    ShowCursor(true);
    MoveCursor(data.pressPosition);
    _isDragging = true;
}

void HorizontalDragOnUI::OnDrag(engine::PointerEventData& data) {
    // After OnDisable has dropped a drag, its remaining events are ignored until a new
    // OnBeginDrag.
    if (!_isDragging) return;
    _positionAtCurrent = data.position;
    MoveCursor(data.position);
}

void HorizontalDragOnUI::OnEndDrag(engine::PointerEventData&) {
    if (!_isDragging) return;
    ShowCursor(false);
    _isDragging = false;
}

void HorizontalDragOnUI::Frame() {
    if (!_isDragging || !isActiveAndEnabled()) return;
    engine::Vector2 vector;
    switch (_diffType) {
        case DiffType::Delta:
            vector = _positionAtCurrent - _positionAtPrevious;
            break;
        case DiffType::Downed:
            vector = _positionAtCurrent - _positionAtDowned;
            break;
        case DiffType::Center:
            break;
    }
    // Stepped after the vector is taken, or Delta would be zero; during the callback
    // positionAtPrevious therefore already equals positionAtCurrent.
    _positionAtPrevious = _positionAtCurrent;
    _onDrag.Invoke(vector);
}

void HorizontalDragOnUI::ShowCursor(bool show) {
    if (engine::Image* cursor = _cursorImg.get()) cursor->sceneObject()->SetActive(show);
}

void HorizontalDragOnUI::MoveCursor(engine::Vector2 screen) {
    engine::Image* cursor = _cursorImg.get();
    if (!cursor) return;
    // The screen point in this object's own space, where a child cursor is placed.
    engine::Vector2 local;
    if (auto* rect = sceneObject()->GetComponent<engine::RectTransform>()) {
        // A failed conversion leaves the cursor where it was.
        if (!rect->ScreenPointToLocalPoint(screen, local)) return;
    } else {
        const engine::Vector3 p = transform().InverseTransformPoint({screen.x, screen.y, 0});
        local = {p.x, p.y};
    }
    engine::Transform& t = cursor->transform();
    // Keeps the cursor's own depth and changes only x and y.
    t.set_localPosition({local.x, local.y, t.localPosition().z});
}

}  // namespace morvella
