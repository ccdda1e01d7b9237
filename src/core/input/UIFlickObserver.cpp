/*
 * Collects timed pointer samples during a drag and judges them once, when it ends. The flick's
 * vector and time are stored before `_recognized` fires, because subscribers receive only this
 * observer and read them from it.
 */
#include "core/input/UIFlickObserver.h"

#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UI.h"

namespace morvella::Common::UI {
namespace {

// Subtracts as integers before converting, so large clock values cost the gap no precision.
double SecondsBetween(const SampleSequence& from, const SampleSequence& to) {
    return static_cast<double>(to.timestampNanoseconds - from.timestampNanoseconds) * 1e-9;
}

}  // namespace

MV_REGISTER_COMPONENT(UIFlickObserver);

void UIFlickObserver::OnBeginDrag(engine::PointerEventData&) {
    // A new drag lifts the block that OnDisable left on the old one.
    _dropDrag = false;
}

void UIFlickObserver::OnDrag(engine::PointerEventData& data) {
    if (!_dropDrag) AddSample(data.position);
}

void UIFlickObserver::OnEndDrag(engine::PointerEventData& data) {
    if (!_dropDrag) {
        AddSample(data.position);
        if (PassesFlickTest()) {
            const SampleSequence& oldest = _buffer[0];
            const SampleSequence& newest = _buffer[_buffer.Count() - 1];
            _screenFlickTime = static_cast<float>(SecondsBetween(oldest, newest));
            _screenFlickVector = newest.screenPoint - oldest.screenPoint;
            _recognized.OnNext(this);
        }
    }
    _buffer.Clear();
}

void UIFlickObserver::OnDisable() {
    _buffer.Clear();
    _dropDrag = true;
}

void UIFlickObserver::AddSample(engine::Vector2 screenPoint) {
    _buffer.Add({screenPoint, engine::Time::unscaledTimeNanoseconds()});
}

bool UIFlickObserver::PassesFlickTest() const {
    const int newest = _buffer.Count() - 1;
    if (newest < 0) return false;
    // Walk from the oldest sample, spending `_time` on the gaps; the walk must reach the newest.
    double remaining = _time;
    int k = 0;
    // With `_time` 0.5, gaps of 0.2 and 0.2 leave 0.1 and reach the newest sample; a third 0.2
    // takes it below zero and the test fails.
    while (k < newest) {
        remaining -= SecondsBetween(_buffer[k], _buffer[k + 1]);
        ++k;
        if (remaining <= 0) break;
    }
    const engine::Vector2 stroke = _buffer[k].screenPoint - _buffer[0].screenPoint;
    // Compares squares to avoid a root: a stroke of (80, 60) gives 10000, which does not exceed a
    // threshold of 100.
    return remaining > 0 && stroke.sqrMagnitude() > _distanceThreshold * _distanceThreshold;
}

}  // namespace morvella::Common::UI
