/*
 * Turns a JSON state machine into parameters and layers whose cross-references are plain vector
 * indices. Reading runs in dependency order: parameters first, then for each layer its states, its
 * default state and its two transition lists, since each name is looked up in what has already
 * been stored. Errors go to the read context under the current key path, and in lists the guard
 * around each entry confines a thrown error to that entry. The lookups by name serve both the
 * reading and outside callers, and return -1 when nothing matches.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

#include "engine/scene/TypeRegistry.h"

namespace engine {

MV_REGISTER_ASSET(AnimatorController);

namespace {

/// Pushes a key for the life of a scope, so errors name where they are.
class KeyScope {
public:
    KeyScope(ReadContext& context, std::string_view key) : _context(context) { _context.PushKey(key); }
    // Runs during exception unwinding too, so pushes and pops stay paired when a parse step throws
    // halfway.
    ~KeyScope() { _context.PopKey(); }

private:
    ReadContext& _context;
};

// Names match exactly, so "float" is refused. On false, `type` keeps its earlier value and the
// caller must report the error.
bool ParseParameterType(const std::string& name, AnimatorParameterType& type) {
    if (name == "Float")
        type = AnimatorParameterType::Float;
    else if (name == "Int")
        type = AnimatorParameterType::Int;
    else if (name == "Bool")
        type = AnimatorParameterType::Bool;
    else if (name == "Trigger")
        type = AnimatorParameterType::Trigger;
    else
        return false;
    return true;
}

// Scans the table for an exact match and leaves `mode` untouched when it returns false.
bool ParseMode(const std::string& name, ConditionMode& mode) {
    static const std::pair<const char*, ConditionMode> kModes[] = {
        {"If", ConditionMode::If},           {"IfNot", ConditionMode::IfNot},
        {"Greater", ConditionMode::Greater}, {"Less", ConditionMode::Less},
        {"Equals", ConditionMode::Equals},   {"NotEqual", ConditionMode::NotEqual},
    };
    for (auto& [n, m] : kModes)
        if (name == n) {
            mode = m;
            return true;
        }
    return false;
}

// Reads an optional field. A missing key and an explicit null both give the fallback, but a value
// of the wrong type makes get<T>() throw, which Read's guards turn into a logged error.
template <class T>
T Value(const nlohmann::json& object, const char* key, T fallback) {
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? fallback : it->get<T>();
}

}  // namespace

// The first match wins, so the result is also the index that transitions store. Indices stay valid
// only while states keep their order.
int AnimatorLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (size_t i = 0; i < _layers.size(); ++i)
        if (_layers[i].name == name) return static_cast<int>(i);
    return -1;
}

// Walks layers and states in order and keeps the first appearance of each clip. Sameness is
// pointer identity, so two clip objects with equal contents are both returned. Null clips are
// skipped.
std::vector<std::shared_ptr<AnimationClip>> AnimatorController::clips() const {
    std::vector<std::shared_ptr<AnimationClip>> found;
    for (const AnimatorLayer& layer : _layers)
        for (const AnimatorState& state : layer.states)
            if (state.clip && std::find(found.begin(), found.end(), state.clip) == found.end())
                found.push_back(state.clip);
    return found;
}

// Replaces whatever the controller held before. Both lists are emptied before the check on the
// root, so a root that is not an object leaves an empty controller rather than the old one.
void AnimatorController::Read(const nlohmann::json& json, ReadContext& context) {
    _parameters.clear();
    _layers.clear();
    if (!json.is_object()) {
        context.Error("expected an object");
        return;
    }
    // Runs `body` with `key` on the error path. The scope sits outside the try block, so the key
    // is still pushed when the handler logs the message. Calls nest: a bad second state in the
    // first layer is reported under layers, 0, states, 1, and the entries after it are still read.
    auto guarded = [&context](std::string_view key, auto&& body) {
        KeyScope scope(context, key);
        try {
            body();
        } catch (const std::exception& ex) {
            context.Error(ex.what());
        }
    };

    // The presence check has to come first, because operator[] on a const JSON object must not be
    // given a missing key.
    if (json.contains("parameters")) {
        const nlohmann::json& list = json["parameters"];
        guarded("parameters", [&] {
            if (!list.is_array()) throw std::runtime_error("expected an array");
            for (size_t i = 0; i < list.size(); ++i)
                guarded(std::to_string(i), [&] {
                    // The parameter is built in a local and stored at the very end, so a throw on
                    // the way leaves no half-read entry behind.
                    const nlohmann::json& p = list[i];
                    AnimatorParameter parameter;
                    parameter.name = p.at("name").get<std::string>();
                    if (!ParseParameterType(Value<std::string>(p, "type", "Float"), parameter.type))
                        throw std::runtime_error("unknown parameter type (Trigger, Bool, Int or Float)");
                    // The default is read as the type chosen above, so a mismatch such as text for
                    // an Int drops the parameter. A Trigger's default is ignored.
                    if (auto it = p.find("default"); it != p.end()) {
                        if (parameter.type == AnimatorParameterType::Bool)
                            parameter.defaultBool = it->get<bool>();
                        else if (parameter.type == AnimatorParameterType::Int)
                            parameter.defaultInt = it->get<int>();
                        else if (parameter.type == AnimatorParameterType::Float)
                            parameter.defaultFloat = it->get<float>();
                    }
                    // Conditions find parameters by name, so names must be unique. The first one
                    // is kept and the repeat is dropped with an error.
                    if (FindParameter(parameter.name) >= 0)
                        throw std::runtime_error("parameter '" + parameter.name + "' twice");
                    _parameters.push_back(std::move(parameter));
                });
        });
    }

    if (!json.contains("layers")) return;
    // Parameters must be complete by now, since conditions inside the layers are resolved to
    // parameter indices.
    const nlohmann::json& layers = json["layers"];
    guarded("layers", [&] {
        if (!layers.is_array()) throw std::runtime_error("expected an array");
        for (size_t li = 0; li < layers.size(); ++li)
            guarded(std::to_string(li), [&] {
                const nlohmann::json& l = layers[li];
                AnimatorLayer layer;
                // A layer without a name is called after its position, for example "Layer 0" for
                // the first. A wrongly typed name or weight throws to the layer's own guard and
                // drops the whole layer.
                layer.name = Value<std::string>(l, "name", "Layer " + std::to_string(li));
                // Clamped to 0..1, so a weight of 1.5 becomes 1.
                layer.defaultWeight = std::clamp(Value<float>(l, "weight", 1.0f), 0.0f, 1.0f);
                if (l.contains("states"))
                    guarded("states", [&] {
                        const nlohmann::json& states = l["states"];
                        for (size_t si = 0; si < states.size(); ++si)
                            guarded(std::to_string(si), [&] {
                                const nlohmann::json& s = states[si];
                                AnimatorState state;
                                state.name = s.at("name").get<std::string>();
                                state.speed = Value<float>(s, "speed", 1.0f);
                                if (auto it = s.find("clip"); it != s.end()) {
                                    // Adds "clip" to the path for errors reported while the clip
                                    // is read. If that read throws, the scope unwinds first and
                                    // the state's guard drops the state.
                                    KeyScope clipKey(context, "clip");
                                    FieldIO<std::shared_ptr<AnimationClip>>::Read(*it, state.clip, context);
                                }
                                // Dropped entries leave no gap: if the entry at 0 fails, the one
                                // at 1 becomes state 0. That is why links are resolved by name
                                // after this loop instead of from JSON positions.
                                layer.states.push_back(std::move(state));
                            });
                    });
                std::string defaultState = Value<std::string>(l, "defaultState", "");
                if (!defaultState.empty()) {
                    layer.defaultState = layer.FindState(defaultState);
                    // Reported without throwing, so a misspelt default costs only the setting: the
                    // layer is kept and falls back to index 0, the same value it has when no
                    // default is given.
                    if (layer.defaultState < 0) {
                        KeyScope key(context, "defaultState");
                        context.Error("no state '" + defaultState + "'");
                        layer.defaultState = 0;
                    }
                }
                // Reads either transition list into the layer's single transitions vector. It must
                // run after the states are in place, because it resolves names against them and
                // adds to their outgoing lists.
                auto readTransitions = [&](const char* key, bool anyState) {
                    if (!l.contains(key)) return;
                    const nlohmann::json& list = l[key];
                    guarded(key, [&] {
                        if (!list.is_array()) throw std::runtime_error("expected an array");
                        for (size_t ti = 0; ti < list.size(); ++ti)
                            guarded(std::to_string(ti), [&] {
                                const nlohmann::json& t = list[ti];
                                AnimatorTransition transition;
                                // Any-state entries do not read "from", so their source index
                                // keeps its initial -1.
                                if (!anyState) {
                                    std::string from = t.at("from").get<std::string>();
                                    transition.from = layer.FindState(from);
                                    if (transition.from < 0)
                                        throw std::runtime_error("no state '" + from + "'");
                                }
                                std::string to = t.at("to").get<std::string>();
                                transition.to = layer.FindState(to);
                                if (transition.to < 0) throw std::runtime_error("no state '" + to + "'");
                                transition.hasExitTime = Value<bool>(t, "hasExitTime", false);
                                // Negative exit times and durations are raised to 0, so -0.5 is
                                // stored as 0. The offset is stored as given.
                                transition.exitTime = std::max(0.0f, Value<float>(t, "exitTime", 1.0f));
                                transition.duration = std::max(0.0f, Value<float>(t, "duration", 0.0f));
                                transition.fixedDuration = Value<bool>(t, "fixedDuration", true);
                                transition.offset = Value<float>(t, "offset", 0.0f);
                                transition.canTransitionToSelf = Value<bool>(t, "canTransitionToSelf", true);
                                if (t.contains("conditions"))
                                    for (const nlohmann::json& c : t["conditions"]) {
                                        // A throw from here leaves the condition loop and drops
                                        // the whole transition. Keeping it with fewer conditions
                                        // would let it fire more readily than the asset says.
                                        AnimatorCondition condition;
                                        condition.parameter = c.at("parameter").get<std::string>();
                                        if (!ParseMode(Value<std::string>(c, "mode", "If"), condition.mode))
                                            throw std::runtime_error("unknown condition mode");
                                        condition.threshold = Value<float>(c, "threshold", 0.0f);
                                        // Stored so that the parameter can be reached by index
                                        // later. The check below means every condition kept by
                                        // this reader has an index of 0 or more.
                                        condition.parameterIndex = FindParameter(condition.parameter);
                                        if (condition.parameterIndex < 0)
                                            throw std::runtime_error("no parameter '" + condition.parameter +
                                                                     "'");
                                        transition.conditions.push_back(std::move(condition));
                                    }
                                // Without either one, nothing would say when the transition may
                                // fire.
                                if (!transition.hasExitTime && transition.conditions.empty())
                                    throw std::runtime_error("a transition needs conditions or an exit time");
                                // Taken before the push, so it is the new entry's position.
                                // Ordinary and any-state transitions share this numbering: after
                                // two ordinary ones at 0 and 1, the first any-state one gets 2.
                                int index = static_cast<int>(layer.transitions.size());
                                layer.transitions.push_back(std::move(transition));
                                // The index goes to the layer's any-state list or to the source
                                // state's list, in file order, which is the priority order. The
                                // source is read back from the vector because the local was moved
                                // from; it was checked above, so it is a valid state index.
                                if (anyState)
                                    layer.anyStateTransitions.push_back(index);
                                else
                                    layer.states[static_cast<size_t>(layer.transitions.back().from)]
                                        .transitions.push_back(index);
                            });
                    });
                };
                readTransitions("transitions", false);
                readTransitions("anyStateTransitions", true);
                // Reached even when states or transitions inside were rejected, since their guards
                // have already caught those errors. The layer then holds what could be read.
                _layers.push_back(std::move(layer));
            });
    });
}

}  // namespace engine
