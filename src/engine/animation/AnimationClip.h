#pragma once
// One animation: float curves and asset (sprite) keys on properties of the animator's object
// and its children, plus events that call a method by name at a time. A settings asset:
//
//   {"length": 0.5, "loop": false,
//    "curves": [{"path": "Panel", "property": "alpha", "curve": {"keys": [[0, 0], [0.5, 1]]}},
//               {"path": "", "property": "position.y", "component": "RectTransform", "curve": {...}}],
//    "assetCurves": [{"path": "Icon", "property": "sprite", "keys": [{"time": 0, "value": "sprites/On"}]}],
//    "events": [{"time": 0.25, "functionName": "OnKeyStrokeSound", "stringParameter": "Beep"}]}
//
// "path" is relative to the animator's object ("" is the object itself); "component" (a
// registered type name) limits which component takes the property. Built in on every object:
// "position.x/y/z", "rotation", "scale.x/y/z" (local) and "active" (above 0.5 is active); on
// sprite renderers "color.r/g/b/a", "alpha" and "sprite"; the rest through AnimationTarget.

#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/scene/Asset.h"

namespace engine {

/// An event of a clip. The receiving method gets one argument: the whole event (a method
/// taking AnimationEvent), else its string, else its number (int when only that is set).
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
    void Reflect(Reflector& r) {
        r("time", time)("functionName", functionName)("stringParameter", stringParameter);
        r("floatParameter", floatParameter)("intParameter", intParameter);
    }
};
void to_json(nlohmann::json& j, const AnimationEvent& e);
/// Accepts the whole event, or a plain string or number as its parameter.
void from_json(const nlohmann::json& j, AnimationEvent& e);

struct ClipCurve {
    std::string path;
    std::string property;
    std::string component;
    AnimationCurve curve;
    void Reflect(Reflector& r) {
        r("path", path)("property", property)("component", component)("curve", curve);
    }
};

struct AssetKey {
    float time = 0;
    std::string value;
    void Reflect(Reflector& r) { r("time", time)("value", value); }
};

/// Keys that switch an asset property: the last key at or before a time holds.
struct ClipAssetCurve {
    std::string path;
    std::string property = "sprite";
    std::string component;
    std::vector<AssetKey> keys;
    void Reflect(Reflector& r) {
        r("path", path)("property", property)("component", component)("keys", keys);
    }
    /// The value at `time`; the first key's before it; "" without keys.
    const std::string& Evaluate(float time) const;
};

class AnimationClip : public Asset {
public:
    /// Seconds; when not authored, the last key or event time.
    float length() const { return _length; }
    bool loop() const { return _loop; }
    const std::vector<ClipCurve>& curves() const { return _curves; }
    const std::vector<ClipAssetCurve>& assetCurves() const { return _assetCurves; }
    /// The events in time order.
    const std::vector<AnimationEvent>& events() const { return _events; }

    void set_loop(bool loop) { _loop = loop; }
    void set_length(float seconds);
    void AddCurve(ClipCurve curve);
    void AddAssetCurve(ClipAssetCurve curve);
    void AddEvent(AnimationEvent event);

    void Reflect(Reflector& r) override;
    void OnLoaded() override;

private:
    void Refresh();

    float _length = -1;
    bool _authoredLength = false;
    bool _loop = false;
    std::vector<ClipCurve> _curves;
    std::vector<ClipAssetCurve> _assetCurves;
    std::vector<AnimationEvent> _events;
};

}  // namespace engine
