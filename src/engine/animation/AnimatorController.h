#pragma once
// The state machine an animator plays, as a settings asset:
//
//   {"parameters": [{"name": "Show", "type": "Trigger"}, {"name": "Level", "type": "Int", "default": 2}],
//    "layers": [{"name": "Base", "defaultState": "Hidden",
//      "states": [{"name": "Hidden", "clip": "animation/Hidden"}, {"name": "Shown", "clip": {...}, "speed":
//      1}], "transitions": [{"from": "Hidden", "to": "Shown", "duration": 0.1,
//                       "conditions": [{"parameter": "Show", "mode": "If"}]},
//                      {"from": "Shown", "to": "Hidden", "hasExitTime": true, "exitTime": 1}],
//      "anyStateTransitions": [...]}]}
//
// Parameter types: Trigger, Bool, Int, Float. Condition modes: If and IfNot (bools and
// triggers), Greater, Less, Equals, NotEqual (ints and floats, against "threshold").
// A transition's "duration" is in seconds (or in the source state's lengths with
// "fixedDuration": false); "offset" is where the destination starts, in its normalised time.
// A layer's "weight" (0..1; the first layer always counts fully) blends it over the layers
// before it. A state without a clip lasts one second.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/scene/Asset.h"

namespace engine {

enum class AnimatorParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    /// The starting value: a number for Float and Int, a truth value for Bool.
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
    /// Index into the controller's parameters, -1 when unknown (the condition never holds).
    int parameterIndex = -1;
};

struct AnimatorTransition {
    /// Source state index (-1 for any state) and destination state index.
    int from = -1;
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    /// Normalised time of the source at which an exit-time transition may fire; below 1 it
    /// may fire in every loop.
    float exitTime = 1;
    float duration = 0;
    bool fixedDuration = true;
    float offset = 0;
    /// Any-state transitions only: whether they may restart the state already playing.
    bool canTransitionToSelf = true;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    /// Outgoing transitions in priority order (indices into the layer's transitions).
    std::vector<int> transitions;
    float length() const { return clip && clip->length() > 0 ? clip->length() : 1.0f; }
    bool loop() const { return clip && clip->loop(); }
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    /// Any-state transitions, checked before the current state's own.
    std::vector<int> anyStateTransitions;
    int FindState(std::string_view stateName) const;
};

class AnimatorController : public Asset {
public:
    const std::vector<AnimatorParameter>& parameters() const { return _parameters; }
    const std::vector<AnimatorLayer>& layers() const { return _layers; }
    int FindParameter(std::string_view name) const;
    int FindLayer(std::string_view name) const;
    /// Every distinct clip the states play.
    std::vector<std::shared_ptr<AnimationClip>> clips() const;

    /// Reads the layout above; mistakes are logged with their key and leave the part out.
    void Read(const nlohmann::json& json, ReadContext& context) override;

private:
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorLayer> _layers;
};

}  // namespace engine
