/*
 * Evaluates a float curve from keys kept in time order. Evaluate settles empty curves, single keys
 * and clamped ends itself, sends other outside times through Wrap to bring them between the end
 * keys, and leaves the interpolation to EvaluateInside. Both set_keys and AddKey keep the order,
 * on which the binary searches and the neighbour slopes depend. Reading passes through Reflect,
 * which sorts the keys before it applies any tangent shorthand; the FieldIO functions convert
 * single keys and wrap modes.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

float ReadSlope(const nlohmann::json& j) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "inf" || s == "+inf") return kInfinity;
        if (s == "-inf") return -kInfinity;
        throw std::runtime_error("expected a number, \"inf\" or \"-inf\"");
    }
    return j.get<float>();
}

// JSON has no number for infinity, so infinite slopes become the strings that ReadSlope accepts.
nlohmann::json WriteSlope(float slope) {
    if (std::isinf(slope)) return slope > 0 ? "inf" : "-inf";
    return slope;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    set_keys(std::move(keys));
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero below; the curve becomes one key holding the start value.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart}});
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    // From (0, 0) to (2, 1) the slope is 0.5. Just the two slopes facing the segment matter; the
    // outer ones stay 0.
    return AnimationCurve({Keyframe{timeStart, valueStart, 0, slope}, Keyframe{timeEnd, valueEnd, slope, 0}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

// The zero slopes of both keys produce the S shape: from (0, 0) to (1, 1), time 0.25 gives
// 0.15625, below the 0.25 of a straight line.
AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart}});
    return AnimationCurve({Keyframe{timeStart, valueStart}, Keyframe{timeEnd, valueEnd}});
}

void AnimationCurve::set_keys(std::vector<Keyframe> keys) {
    _keys = std::move(keys);
    // Stable, so keys sharing a time keep their given order; such a pair makes a jump in the
    // curve.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

int AnimationCurve::AddKey(Keyframe key) {
    // Searching for the first later key puts a new one behind those of equal time: adding time 1
    // to keys at 0, 1 and 1 answers index 3. Indices of later keys shift by one.
    auto at = std::upper_bound(_keys.begin(), _keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    return static_cast<int>(_keys.insert(at, key) - _keys.begin());
}

// Needs ordered keys. Values 0, 1, 1 at times 0, 1, 2 give the middle key slope 1 in and 0 out. A
// side without a neighbour, or with one at the same time, gets 0, which avoids dividing by zero.
void AnimationCurve::SetLinearTangents() {
    for (size_t i = 0; i < _keys.size(); ++i) {
        Keyframe& k = _keys[i];
        k.inTangent = k.outTangent = 0;
        if (i > 0) {
            const Keyframe& p = _keys[i - 1];
            if (k.time > p.time) k.inTangent = (k.value - p.value) / (k.time - p.time);
        }
        if (i + 1 < _keys.size()) {
            const Keyframe& n = _keys[i + 1];
            if (n.time > k.time) k.outTangent = (n.value - k.value) / (n.time - k.time);
        }
    }
}

void AnimationCurve::SetConstantTangents() {
    for (Keyframe& k : _keys) k.inTangent = k.outTangent = kInfinity;
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    // Comparisons with NaN are false, so it would slip past the range checks below; it gets the
    // first key's value instead.
    if (_keys.size() == 1 || std::isnan(time)) return _keys.front().value;
    const Keyframe& first = _keys.front();
    const Keyframe& last = _keys.back();
    // The comparisons are strict, so a time exactly on the last key isn't wrapped: a looping curve
    // gives its last value there, not its first.
    if (time < first.time) {
        if (_preWrapMode == WrapMode::Clamp) return first.value;
        time = Wrap(time);
    } else if (time > last.time) {
        if (_postWrapMode == WrapMode::Clamp) return last.value;
        time = Wrap(time);
    }
    return EvaluateInside(time);
}

float AnimationCurve::Wrap(float time) const {
    float start = _keys.front().time;
    float span = _keys.back().time - start;
    // Keys that share one time leave no span to repeat over.
    if (span <= 0) return start;
    WrapMode mode = time < start ? _preWrapMode : _postWrapMode;
    // With keys from 1 to 3, time 3.5 is 2.5 past the start; repeating over 2 leaves 0.5, so the
    // result is 1.5.
    if (mode == WrapMode::Loop) return start + Mathf::Repeat(time - start, span);
    // Back and forth takes two spans. In the same example 2.5 lies past the span of 2, so it is
    // mirrored to 4 - 2.5 = 1.5 and the result is 2.5.
    float u = Mathf::Repeat(time - start, 2 * span);
    return start + (u > span ? 2 * span - u : u);
}

float AnimationCurve::EvaluateInside(float time) const {
    // The segment [k0, k1] holding `time`: k1 is the first key after it.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    // No later key exists when the time is on the last key, which wrapping can also produce; next
    // must not be dereferenced then.
    if (next == _keys.end()) return _keys.back().value;
    if (next == _keys.begin()) return next->value;
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    // An infinite slope on either side of the segment makes it a step. This has to precede the
    // formula, where infinity would spread into the result or become NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    // Maps the segment to 0..1 for the Hermite weights: h00 and h01 weigh the values, h10 and h11
    // the slopes. At s = 0.5 they are 0.5, 0.5, 0.125 and -0.125.
    float s = (time - k0.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Slopes are per second while s covers the whole segment, so they are multiplied by dt.
    // Without it, segments of other lengths than 1 would bend wrongly.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

void AnimationCurve::Reflect(Reflector& r) {
    r("keys", _keys)("preWrapMode", _preWrapMode)("postWrapMode", _postWrapMode);
    // Writing is done at this point: the slopes are already in the keys, so no shorthand is
    // written.
    if (!r.reading()) return;
    // Files may list keys in any order, and SetLinearTangents below needs them sorted.
    set_keys(std::move(_keys));
    std::string tangents;
    r("tangents", tangents);
    if (tangents == "linear") {
        SetLinearTangents();
    } else if (tangents == "constant") {
        SetConstantTangents();
    } else if (!tangents.empty() && tangents != "free") {
        // The key is pushed so that the error is reported under "tangents", and popped to leave
        // the context balanced. The keys retain the slopes they were read with.
        r.context()->PushKey("tangents");
        r.context()->Error("unknown tangents '" + tangents + "' (linear, constant or free)");
        r.context()->PopKey();
    }
}

void FieldIO<Keyframe, void>::Read(const nlohmann::json& j, Keyframe& key, ReadContext&) {
    if (j.is_array()) {
        if (j.size() != 2 && j.size() != 4)
            throw std::runtime_error("a key is [time, value] or [time, value, in, out]");
        key.time = j[0].get<float>();
        key.value = j[1].get<float>();
        if (j.size() == 4) {
            key.inTangent = ReadSlope(j[2]);
            key.outTangent = ReadSlope(j[3]);
        }
        return;
    }
    if (!j.is_object()) throw std::runtime_error("expected a key");
    // Members absent from the object leave the key's present values alone, which are 0 for a fresh
    // key.
    if (auto it = j.find("time"); it != j.end()) key.time = it->get<float>();
    if (auto it = j.find("value"); it != j.end()) key.value = it->get<float>();
    if (auto it = j.find("inTangent"); it != j.end()) key.inTangent = ReadSlope(*it);
    if (auto it = j.find("outTangent"); it != j.end()) key.outTangent = ReadSlope(*it);
}

void FieldIO<Keyframe, void>::Write(nlohmann::json& j, const Keyframe& key) {
    // The four-element form is used even for zero slopes, so reading it back restores both without
    // a shorthand.
    j = nlohmann::json::array({key.time, key.value, WriteSlope(key.inTangent), WriteSlope(key.outTangent)});
}

void FieldIO<WrapMode, void>::Read(const nlohmann::json& j, WrapMode& mode, ReadContext&) {
    if (j.is_number_integer()) {
        int v = j.get<int>();
        // Checked before the cast so that a number outside 0..2 can't become a mode without a
        // name, which Write would use to index past its table.
        if (v < 0 || v > 2) throw std::runtime_error("unknown wrap mode");
        mode = static_cast<WrapMode>(v);
        return;
    }
    std::string name = j.get<std::string>();
    if (name == "Clamp")
        mode = WrapMode::Clamp;
    else if (name == "Loop")
        mode = WrapMode::Loop;
    else if (name == "PingPong")
        mode = WrapMode::PingPong;
    else
        throw std::runtime_error("unknown wrap mode '" + name + "'");
}

void FieldIO<WrapMode, void>::Write(nlohmann::json& j, const WrapMode& mode) {
    // Indexed by the enum's value, so the order must match WrapMode; a new mode needs an entry
    // here, a name in Read and a wider number range there.
    static const char* const kNames[] = {"Clamp", "Loop", "PingPong"};
    j = kNames[static_cast<int>(mode)];
}

}  // namespace engine
