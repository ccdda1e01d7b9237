/*
 * Holds the data of a clip and keeps it in the order that playback relies on. Loading and each Add
 * method end in Refresh, which sorts events and asset keys by time and, unless a length was
 * authored, derives the length from the latest key or event.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

#include "engine/scene/TypeRegistry.h"

namespace engine {

MV_REGISTER_ASSET(AnimationClip);

void to_json(nlohmann::json& j, const AnimationEvent& e) {
    // Reflect is non-const because it serves reading as well as writing, hence the cast to pass a
    // const event through it.
    j = WriteFieldsUnordered(const_cast<AnimationEvent&>(e));
}

void from_json(const nlohmann::json& j, AnimationEvent& e) {
    if (j.is_string()) {
        e.stringParameter = j.get<std::string>();
    } else if (j.is_number_integer()) {
        // An integer fills both numbers, so 3 gives int 3 and float 3.0, whereas 2.5 sets the
        // float alone.
        e.intParameter = j.get<int>();
        e.floatParameter = static_cast<float>(e.intParameter);
    } else if (j.is_number()) {
        e.floatParameter = j.get<float>();
    } else if (j.is_object()) {
        ReadContext context("animation event");
        ReadFields(j, e, context);
    } else if (!j.is_null()) {
        // Null is let through and leaves the event as it was; a boolean or an array ends here.
        throw std::runtime_error("expected an animation event");
    }
}

const std::string& ClipAssetCurve::Evaluate(float time) const {
    // Static because a reference is returned and must outlive the call.
    static const std::string kNone;
    if (keys.empty()) return kNone;
    const AssetKey* held = &keys.front();
    // Stopping at the first later key relies on the sort in Refresh. With keys at 0 and 0.5, time
    // 0.3 holds the first and 0.5 already takes the second.
    for (const AssetKey& key : keys) {
        if (key.time > time) break;
        held = &key;
    }
    return held->value;
}

void AnimationClip::Reflect(Reflector& r) {
    r("length", _length)("loop", _loop)("curves", _curves)("assetCurves", _assetCurves)("events", _events);
}

void AnimationClip::OnLoaded() {
    // The default of -1 marks a length that wasn't given; an authored 0 counts as given.
    _authoredLength = _length >= 0;
    Refresh();
}

void AnimationClip::AddCurve(ClipCurve curve) {
    _curves.push_back(std::move(curve));
    Refresh();
}

void AnimationClip::AddAssetCurve(ClipAssetCurve curve) {
    _assetCurves.push_back(std::move(curve));
    Refresh();
}

void AnimationClip::AddEvent(AnimationEvent event) {
    _events.push_back(std::move(event));
    Refresh();
}

// Fixes the length from here on: curves and events added later no longer change it. Negative
// values become 0.
void AnimationClip::set_length(float seconds) {
    _length = std::max(0.0f, seconds);
    _authoredLength = true;
}

void AnimationClip::Refresh() {
    // A stable sort keeps events of equal time in the order they were listed or added.
    std::stable_sort(_events.begin(), _events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    for (ClipAssetCurve& c : _assetCurves)
        std::stable_sort(c.keys.begin(), c.keys.end(),
                         [](const AssetKey& a, const AssetKey& b) { return a.time < b.time; });
    // Sorting comes before this exit because an authored length needs ordered keys too, and
    // because back() below must be the latest key.
    if (_authoredLength) return;
    float end = 0;
    for (const ClipCurve& c : _curves)
        if (!c.curve.keys().empty()) end = std::max(end, c.curve.keys().back().time);
    for (const ClipAssetCurve& c : _assetCurves)
        if (!c.keys.empty()) end = std::max(end, c.keys.back().time);
    // Events can extend the clip: curves ending at 0.5 with an event at 0.8 give a length of 0.8.
    for (const AnimationEvent& e : _events) end = std::max(end, e.time);
    _length = end;
}

}  // namespace engine
