#pragma once
// A float curve over time made of keys joined by cubic Hermite segments: each key has a
// value, a time and the slopes going in and out of it. An infinite slope makes the segment
// hold its left value (a step). Outside the keys the curve repeats by its wrap modes.
//
//   {"keys": [[0, 0], [1, 1, 2, 0]], "preWrapMode": "Clamp", "postWrapMode": "Loop"}
//   {"keys": [{"time": 0, "value": 0, "outTangent": 1}, {"time": 1, "value": 1}], "tangents": "linear"}
//
// A key is [time, value] or [time, value, inTangent, outTangent] or an object; slopes default
// to 0. "tangents": "linear" or "constant" replaces the slopes of every key once read.

#include <string>
#include <vector>

#include "engine/scene/ReflectIO.h"

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    /// Slopes (value per second) arriving at and leaving the key.
    float inTangent = 0;
    float outTangent = 0;
    constexpr bool operator==(const Keyframe&) const = default;
};

/// How a curve continues before its first and after its last key.
enum class WrapMode {
    Clamp = 0,     ///< hold the end key's value
    Loop = 1,      ///< repeat from the start
    PingPong = 2,  ///< run back and forth
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line between two keys.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// A flat line holding `value` between the two times.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    /// A smooth S from one key to another, flat at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    /// The curve's value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return _keys; }
    int length() const { return static_cast<int>(_keys.size()); }
    /// Inserts a key in time order; answers its index.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }
    void set_keys(std::vector<Keyframe> keys);
    /// Slopes pointing straight at the neighbouring keys.
    void SetLinearTangents();
    /// Infinite slopes: every segment holds its left key's value.
    void SetConstantTangents();

    WrapMode preWrapMode() const { return _preWrapMode; }
    void set_preWrapMode(WrapMode mode) { _preWrapMode = mode; }
    WrapMode postWrapMode() const { return _postWrapMode; }
    void set_postWrapMode(WrapMode mode) { _postWrapMode = mode; }

    void Reflect(Reflector& r);

private:
    float EvaluateInside(float time) const;
    float Wrap(float time) const;

    std::vector<Keyframe> _keys;
    WrapMode _preWrapMode = WrapMode::Clamp;
    WrapMode _postWrapMode = WrapMode::Clamp;
};

// Keys read from [t, v], [t, v, in, out] or {"time", "value", "inTangent", "outTangent"};
// an infinite slope is written as "inf" or "-inf".
template <>
struct FieldIO<Keyframe, void> {
    static void Read(const nlohmann::json& j, Keyframe& key, ReadContext& context);
    static void Write(nlohmann::json& j, const Keyframe& key);
};

// Wrap modes by name ("Clamp", "Loop", "PingPong") or number.
template <>
struct FieldIO<WrapMode, void> {
    static void Read(const nlohmann::json& j, WrapMode& mode, ReadContext& context);
    static void Write(nlohmann::json& j, const WrapMode& mode);
};

}  // namespace engine
