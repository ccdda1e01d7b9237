#pragma once
// Recognises flicks on its interface object: at the end of a drag, the latest 64 samples
// (pointer position and unscaled time, in whole nanoseconds so the same drag passes or fails
// alike however long the game has run) must span less than `_time` seconds and their ends lie
// more than `_distanceThreshold` pixels apart. The samples are dropped after every drag.
// Switched off mid-drag it drops that drag.
//
//   {"type": "UIFlickObserver", "_time": 0.5, "_distanceThreshold": 100}

#include "core/input/SampleSequence.h"
#include "core/pools/CircularArray.h"
#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"
#include "engine/streams/Stream.h"
#include "engine/ui/UI.h"

namespace morvella::Common::UI {

class UIFlickObserver : public engine::Component,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
public:
    static constexpr int kSamples = 64;

    engine::Observable<UIFlickObserver*> recognized() const { return _recognized.AsObservable(); }

    /// The last flick: screen pixels from its oldest kept sample to its newest, and the seconds between them.
    engine::Vector2 screenFlickVector() const { return _screenFlickVector; }
    float screenFlickTime() const { return _screenFlickTime; }
    void set_time(float seconds) { _time = seconds; }
    void set_distanceThreshold(float pixels) { _distanceThreshold = pixels; }
    int sampleCount() const { return _buffer.Count(); }

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

    void Reflect(engine::Reflector& r) override {
        r("_time", _time)("_distanceThreshold", _distanceThreshold);
    }

protected:
    void OnDisable() override;

private:
    void AddSample(engine::Vector2 screenPoint);
    bool PassesFlickTest() const;

    engine::Subject<UIFlickObserver*> _recognized;
    float _time = 0.5f;
    float _distanceThreshold = 100;
    CircularArray<SampleSequence> _buffer{kSamples};
    engine::Vector2 _screenFlickVector;
    float _screenFlickTime = 0;
    bool _dropDrag = false;  // the drag under way began before a switch-off
};

}  // namespace morvella::Common::UI
