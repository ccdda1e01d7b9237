#pragma once
// Publishes the drags on its interface object: the begin, once every frame while the drag is
// held (even at rest), and the end; subscribers read the three screen positions. Switched off
// mid-drag it forgets the drag, and nothing more of that drag is published.

#include "engine/scene/Component.h"
#include "engine/streams/Stream.h"
#include "engine/ui/UI.h"

namespace morvella::Common::UI {

class UISwipeObserver : public engine::Component,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
public:
    engine::Observable<UISwipeObserver*> begun() const { return _begun.AsObservable(); }
    engine::Observable<UISwipeObserver*> recognized() const { return _recognized.AsObservable(); }
    engine::Observable<UISwipeObserver*> ended() const { return _ended.AsObservable(); }

    /// Screen pixels.
    engine::Vector2 startScreenPosition() const { return _startScreenPosition; }
    engine::Vector2 screenPosition() const { return _screenPosition; }
    engine::Vector2 prevScreenPosition() const { return _prevScreenPosition; }
    bool isPressed() const { return _isPressed; }

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

protected:
    void Start() override;
    void OnDisable() override { _isPressed = false; }

private:
    void Follow(engine::Vector2 position);

    engine::Subject<UISwipeObserver*> _begun;
    engine::Subject<UISwipeObserver*> _recognized;
    engine::Subject<UISwipeObserver*> _ended;
    bool _isPressed = false;
    engine::Vector2 _startScreenPosition;
    engine::Vector2 _screenPosition;
    engine::Vector2 _prevScreenPosition;
};

}  // namespace morvella::Common::UI
