#pragma once
// A drag handler with a cursor image: while a drag on its interface object is held it shows
// the cursor under the pointer and, every frame, calls `onDrag` with the drag vector chosen
// by `diffType` (screen pixels): `Delta` the pointer's movement since the previous call (zero
// at rest), `Downed` the pointer's offset from the press, `Center` zero. Switched off mid-drag
// it hides the cursor and forgets the drag.
//
//   {"type": "HorizontalDragOnUI", "diffType": 1, "cursorImg": "./Cursor",
//    "onDrag": [{"target": "Dial", "method": "OnDialDrag"}]}

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UI.h"

namespace morvella {

class HorizontalDragOnUI : public engine::Component,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
public:
    enum class DiffType { Delta = 0, Downed = 1, Center = 2 };
    using Vector2Event = engine::UIEvent<engine::Vector2>;

    DiffType diffType() const { return _diffType; }
    void set_diffType(DiffType type) { _diffType = type; }
    engine::Image* cursorImg() const { return _cursorImg.get(); }
    void set_cursorImg(engine::Image* image) { _cursorImg = image; }
    Vector2Event& onDrag() { return _onDrag; }
    bool isDragging() const { return _isDragging; }
    /// Screen pixels.
    engine::Vector2 positionAtDowned() const { return _positionAtDowned; }
    engine::Vector2 positionAtPrevious() const { return _positionAtPrevious; }
    engine::Vector2 positionAtCurrent() const { return _positionAtCurrent; }

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    void Frame();
    void ShowCursor(bool show);
    void MoveCursor(engine::Vector2 screen);

    DiffType _diffType = DiffType::Delta;
    engine::Vector2 _positionAtDowned;
    engine::Vector2 _positionAtPrevious;
    engine::Vector2 _positionAtCurrent;
    engine::Ref<engine::Image> _cursorImg;
    Vector2Event _onDrag;
    bool _isDragging = false;
};

}  // namespace morvella
