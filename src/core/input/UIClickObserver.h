#pragma once
// Publishes the presses, releases and clicks on its interface object (the stage HUD lays one
// over the play area). `ev()` is the toolkit's live record of the pointer while it is held,
// so its position follows the finger; after the release it is the last event as it was then.
// Switched off while held, it drops that press: its release and click are not published.

#include "engine/scene/Component.h"
#include "engine/streams/Stream.h"
#include "engine/ui/UI.h"

namespace morvella::Common::UI {

class UIClickObserver : public engine::Component,
                        public engine::IPointerClickHandler,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
public:
    engine::Observable<engine::PointerEventData> click() const { return _click.AsObservable(); }
    engine::Observable<engine::PointerEventData> down() const { return _down.AsObservable(); }
    engine::Observable<engine::PointerEventData> up() const { return _up.AsObservable(); }

    /// The last pointer event received (live while its pointer is held); valid until the
    /// next event reaches this observer.
    const engine::PointerEventData& ev() const;
    bool pressed() const { return _held; }

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

protected:
    void OnDisable() override;

private:
    void Keep(const engine::PointerEventData& data, bool held);

    engine::Subject<engine::PointerEventData> _click;
    engine::Subject<engine::PointerEventData> _down;
    engine::Subject<engine::PointerEventData> _up;
    engine::PointerEventData _last;
    engine::Ref<engine::EventSystem> _system;
    bool _held = false;
    bool _pressSeen = false;  // the press whose release and click may follow
};

}  // namespace morvella::Common::UI
