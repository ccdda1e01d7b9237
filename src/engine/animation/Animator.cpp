/*
 * Plays an animator controller by turning elapsed time into property values and method calls. Bind
 * resolves the curves of the controller's clips to slots, which pair a getter and setter with a
 * life token and the value found at that moment. LateUpdate then runs three steps in a fixed
 * order: layers advance and may switch state, Apply blends the sampled curves and writes the
 * slots, and DispatchEvents calls handlers for the clip events passed on the way. Handlers come
 * last because they may swap the controller or destroy the animator while the earlier steps still
 * hold references into both. Slot indices and curve pointers are valid only for the controller
 * they were bound from, so a swap must unbind first.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/animation/PropertyBindings.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeCast.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

MV_REGISTER_COMPONENT(Animator);

namespace {

const Logger log{"animation"};

/// Time before a fresh state's start, so that a key or event right at the start counts.
constexpr float kStartEpsilon = 1e-5f;

/// Calls `functionName` on `target` with the event, else its string, else its number.
bool Deliver(Component& target, const AnimationEvent& event) {
    // The handler's parameter type is found by trial: the whole event, then the string, then the
    // number. A JSON type error moves on to the next form, while other exceptions go up to
    // DispatchEvents.
    nlohmann::json whole;
    to_json(whole, event);
    // Picks one number out of two fields: int 3 with float 0 sends the integer 3, int 3 with float
    // 0.5 sends 0.5, and both zero sends 0.0.
    bool numberIsInt = event.intParameter != 0 && event.floatParameter == 0;
    const nlohmann::json attempts[] = {
        whole,
        event.stringParameter,
        numberIsInt ? nlohmann::json(event.intParameter) : nlohmann::json(event.floatParameter),
    };
    for (const nlohmann::json& argument : attempts) {
        try {
            return TypeRegistry::InvokeMethod(target, event.functionName, argument);
        } catch (const nlohmann::json::type_error&) {
            // The handler takes another kind of argument; try the next.
        }
    }
    // Reached only when all three forms raised a type error, so the event counts as not handled by
    // this component.
    return false;
}

}  // namespace

// A destroyed animator counts as done, otherwise a routine waiting on it would never resume.
bool AnimatorStateWait::Done() const {
    Animator* a = animator.get();
    return !a || a->IsInState(state, layer);
}

Animator::Animator() = default;
Animator::~Animator() = default;

// These strings are the keys used in scene files, so renaming one breaks existing scenes.
// Parameters, layers and slots are left out because they are rebuilt from the controller.
void Animator::Reflect(Reflector& r) {
    r("_controller", _controller)("_updateMode", _updateMode)("_speed", _speed);
}

// Binding happens on the first enable, or on the first one after a controller swap made while
// inactive. Binding again on each enable would read properties that clips have already changed and
// take those for the defaults. The states restart every time, which also puts layer weights back
// to their defaults.
void Animator::OnEnable() {
    if (!_bound) {
        Bind();
        ResetParameters();
    }
    ResetStates();
}

// Drops the slots without writing defaults back, so the object keeps its last animated look.
void Animator::OnDestroy() {
    Unbind(false);
}

// Multiplying by a negative speed runs states backwards; AdvancePlaying queues no events in that
// direction.
void Animator::LateUpdate() {
    if (!_bound) return;
    float dt =
        _updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Advance(dt * _speed);
}

void Animator::set_controller(std::shared_ptr<AnimatorController> controller) {
    if (controller == _controller) return;
    // The old defaults must be written back before Bind reads the properties for the new
    // controller, or a half-played value would become a new default.
    Unbind(true);
    _controller = std::move(controller);
    // Tells a DispatchEvents loop that is further up the call stack to drop its remaining events.
    ++_generation;
    _parameters.clear();
    _layers.clear();
    // While inactive nothing is bound and _bound stays false, which makes the next OnEnable do
    // this work. Until then there are no parameter values to set.
    if (isActiveAndEnabled()) {
        Bind();
        ResetParameters();
        ResetStates();
    }
}

// Slots hold accessors into other components, so a slot is touched only while its life token is
// alive. Assets are written back only when the last written path differs from the default, which
// saves a needless set.
void Animator::Unbind(bool restoreDefaults) {
    if (restoreDefaults) {
        for (FloatSlot& slot : _floatSlots)
            if (!slot.life.expired()) slot.property.set(slot.defaultValue);
        for (AssetSlot& slot : _assetSlots)
            if (!slot.life.expired() && slot.written != slot.defaultValue)
                slot.property.set(slot.defaultValue);
    }
    _floatSlots.clear();
    _assetSlots.clear();
    _clipBindings.clear();
    _bound = false;
}

// Builds one slot per animated property and, per clip, a list linking slots to curves. A property
// used by several clips shares its slot, so its default is read once, before playback changes it.
// Without a controller the animator still counts as bound, and Advance returns early.
void Animator::Bind() {
    Unbind(false);
    _bound = true;
    if (!_controller) return;
    // Float and asset slots live in separate vectors, so their indices need separate maps.
    std::map<std::tuple<InstanceId, std::string, std::string>, int> floatIndex, assetIndex;
    SceneObject* self = sceneObject();

    // Finds the object a curve names and the component (or transform) that takes its property.
    auto resolve = [&](const AnimationClip& clip, const std::string& path, const std::string& component,
                       const std::string& property, bool asset, auto& index, auto make) -> int {
        // The path is looked up from the animator's own object. A missing object costs only this
        // curve: -1 makes the caller skip it, and the warning is logged once per path.
        Transform* t = self->transform().Find(path);
        if (!t) {
            if (_warned.insert("path:" + path).second)
                log.Warning("Animator on '{}': clip '{}' animates '{}', which is not there", self->name(),
                            clip.name(), path);
            return -1;
        }
        SceneObject* object = t->sceneObject();
        auto key = std::make_tuple(object->GetInstanceID(), property, component);
        // A second curve for the same object, property and component name reuses the slot found
        // earlier.
        if (auto it = index.find(key); it != index.end()) return it->second;
        // With an empty component name, the first component that accepts the property wins; with a
        // name, only components of that type are asked.
        for (auto& c : object->components()) {
            if (!component.empty() && c->TypeName() != component) continue;
            int slot = -1;
            if (auto* target = TypeCast<AnimationTarget>(c.get())) {
                slot = make(*target, c->lifeToken());
            } else if (auto* renderer = TypeCast<SpriteRenderer>(c.get())) {
                // The adapter lives only inside this branch while the accessors it hands out are
                // kept in the slot, so they must refer to the renderer and not to the adapter.
                detail::SpriteRendererTarget adapter(*renderer);
                slot = make(adapter, c->lifeToken());
            }
            if (slot >= 0) return index[key] = slot;
        }
        // The transform is tried last, so with no component named, a component offering the same
        // property name takes precedence. Asset curves have no transform fallback.
        if (!asset && (component.empty() || component == "Transform")) {
            FloatProperty p;
            if (detail::TransformProperty(object->transform(), property, p)) {
                // The slot follows the life of the scene object here, not of a component.
                _floatSlots.push_back({std::move(p), object->lifeToken(), 0});
                _floatSlots.back().defaultValue = _floatSlots.back().property.get();
                return index[key] = static_cast<int>(_floatSlots.size() - 1);
            }
        }
        if (_warned.insert("prop:" + path + ":" + property).second)
            log.Warning("Animator on '{}': nothing at '{}' has the property '{}' (clip '{}')", self->name(),
                        path, property, clip.name());
        return -1;
    };

    // All clips are bound up front, including those of states not entered yet, so that Apply can
    // write defaults for properties the current state doesn't animate. The bindings keep raw
    // pointers to clips and curves, which stay valid only while the controller keeps those clips
    // and their curve lists unchanged.
    for (const std::shared_ptr<AnimationClip>& clip : _controller->clips()) {
        ClipBinding& binding = _clipBindings[clip.get()];
        for (const ClipCurve& curve : clip->curves()) {
            int slot = resolve(*clip, curve.path, curve.component, curve.property, false, floatIndex,
                               [&](AnimationTarget& target, const std::shared_ptr<char>& life) {
                                   FloatProperty p;
                                   // Both accessors are required, since the default is read right
                                   // away and Apply later calls the setter unchecked.
                                   if (!target.BindFloat(curve.property, p) || !p.get || !p.set) return -1;
                                   _floatSlots.push_back({std::move(p), life, 0});
                                   _floatSlots.back().defaultValue = _floatSlots.back().property.get();
                                   return static_cast<int>(_floatSlots.size() - 1);
                               });
            if (slot >= 0) binding.floats.emplace_back(slot, &curve.curve);
        }
        for (const ClipAssetCurve& curve : clip->assetCurves()) {
            int slot = resolve(*clip, curve.path, curve.component, curve.property, true, assetIndex,
                               [&](AnimationTarget& target, const std::shared_ptr<char>& life) {
                                   AssetProperty p;
                                   if (!target.BindAsset(curve.property, p) || !p.get || !p.set) return -1;
                                   // The current path serves both as default and as last written
                                   // value, so the first Apply calls the setter only if a clip
                                   // shows something else.
                                   std::string current = p.get();
                                   _assetSlots.push_back({std::move(p), life, current, current});
                                   return static_cast<int>(_assetSlots.size() - 1);
                               });
            if (slot >= 0) binding.assets.emplace_back(slot, &curve);
        }
    }
}

// Keeps one value per controller parameter in the same order, so a parameter index works in both
// lists. A trigger starts unset even if its default bool is true.
void Animator::ResetParameters() {
    _parameters.clear();
    if (!_controller) return;
    for (const AnimatorParameter& p : _controller->parameters())
        _parameters.push_back(
            {p.defaultFloat, p.defaultInt, p.defaultBool && p.type == AnimatorParameterType::Bool});
}

// Layers keep the controller's order too. A layer without states keeps state -1, which playback
// and the queries treat as playing nothing.
void Animator::ResetStates() {
    _layers.clear();
    if (!_controller) return;
    for (const AnimatorLayer& definition : _controller->layers()) {
        LayerRuntime layer;
        layer.weight = definition.defaultWeight;
        if (!definition.states.empty()) layer.current.state = definition.defaultState;
        _layers.push_back(layer);
    }
}

// Shared lookup for the setters and getters: gives an index, or -1 for an unknown name or a type
// mismatch, so setters do nothing and getters answer false or 0. Each problem is logged once per
// name.
int Animator::Parameter(std::string_view name, AnimatorParameterType type, bool forWrite) const {
    int index = _controller ? _controller->FindParameter(name) : -1;
    // The size check also covers a controller whose parameter values haven't been set up, as
    // before the first enable.
    if (index < 0 || static_cast<size_t>(index) >= _parameters.size()) {
        if (_warned.insert("param:" + std::string(name)).second)
            log.Warning("Animator on '{}': no parameter '{}'", sceneObject()->name(), name);
        return -1;
    }
    AnimatorParameterType actual = _controller->parameters()[static_cast<size_t>(index)].type;
    if (actual != type) {
        if (_warned.insert("type:" + std::string(name)).second)
            log.Warning("Animator on '{}': parameter '{}' is of another type", sceneObject()->name(), name);
        return -1;
    }
    return index;
}

void Animator::SetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, true); i >= 0)
        _parameters[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, true); i >= 0)
        _parameters[static_cast<size_t>(i)].b = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, AnimatorParameterType::Bool, true); i >= 0)
        _parameters[static_cast<size_t>(i)].b = value;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Bool, false);
    return i >= 0 && _parameters[static_cast<size_t>(i)].b;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Parameter(name, AnimatorParameterType::Int, true); i >= 0)
        _parameters[static_cast<size_t>(i)].i = value;
}

int Animator::GetInteger(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Int, false);
    return i >= 0 ? _parameters[static_cast<size_t>(i)].i : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, AnimatorParameterType::Float, true); i >= 0)
        _parameters[static_cast<size_t>(i)].f = value;
}

float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Float, false);
    return i >= 0 ? _parameters[static_cast<size_t>(i)].f : 0.0f;
}

// Asks the controller directly, so it works before the animator is enabled and logs nothing.
bool Animator::HasParameter(std::string_view name) const {
    return _controller && _controller->FindParameter(name) >= 0;
}

// Counts running layers, so it is 0 until the first enable, while the name lookups below read the
// controller and can already succeed.
int Animator::layerCount() const {
    return static_cast<int>(_layers.size());
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    return _controller ? _controller->FindLayer(layerName) : -1;
}

std::string Animator::GetLayerName(int layer) const {
    if (!_controller || layer < 0 || layer >= static_cast<int>(_controller->layers().size())) return {};
    return _controller->layers()[static_cast<size_t>(layer)].name;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0;
    return _layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) return;
    _layers[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

bool Animator::SetLayerWeight(std::string_view layerName, float weight) {
    int index = GetLayerIndex(layerName);
    // The upper bound matters when the controller knows the layer but its running state doesn't
    // exist yet.
    if (index < 0 || index >= layerCount()) {
        if (_warned.insert("layer:" + std::string(layerName)).second)
            log.Warning("Animator on '{}': no layer '{}'", sceneObject()->name(), layerName);
        return false;
    }
    SetLayerWeight(index, weight);
    return true;
}

// A layer playing nothing gives a default info with an empty name. Otherwise 3 seconds into a 2
// second state gives a normalized time of 1.5: one full run and half of the next.
AnimatorStateInfo Animator::Info(const Playing& playing, int layer) const {
    AnimatorStateInfo info;
    if (!_controller || playing.state < 0) return info;
    const AnimatorState& state =
        _controller->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(playing.state)];
    info.name = state.name;
    info.length = state.length();
    info.normalizedTime = playing.time / info.length;
    info.speed = state.speed;
    info.loop = state.loop();
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return Info(_layers[static_cast<size_t>(layer)].current, layer);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount() || !_layers[static_cast<size_t>(layer)].inTransition) return {};
    return Info(_layers[static_cast<size_t>(layer)].next, layer);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && _layers[static_cast<size_t>(layer)].inTransition;
}

// During a fade the current state is still the source, so a target state matches only once the
// fade has ended. WaitForState relies on this.
bool Animator::IsInState(std::string_view stateName, int layer) const {
    if (layer < 0 || layer >= layerCount()) return false;
    const Playing& p = _layers[static_cast<size_t>(layer)].current;
    if (p.state < 0) return false;
    return _controller->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)].name ==
           stateName;
}

AnimatorStateWait Animator::WaitForState(std::string_view stateName, int layer) {
    return AnimatorStateWait{Ref<Animator>(this), std::string(stateName), layer};
}

// ---- playback ----

void Animator::Advance(float seconds) {
    if (!_controller) return;
    const auto& layers = _controller->layers();
    for (size_t i = 0; i < _layers.size() && i < layers.size(); ++i) {
        LayerRuntime& layer = _layers[i];
        if (layer.current.state < 0) continue;
        // A layer faded out to weight 0 keeps time and still changes state, but its events stay
        // silent. The first layer counts fully whatever its weight.
        bool fireEvents = i == 0 || layer.weight > 0;
        Advance(layer, layers[i], seconds, fireEvents);
    }
    // Values are written before handlers run, so a handler sees this frame's pose.
    Apply();
    DispatchEvents();
}

// During a fade both states keep playing and no transition is checked, so a fade can't be
// interrupted. The fade clock ignores the states' own speeds. When it ends, the destination keeps
// the time it has played, and transitions are checked again from the next advance.
void Animator::Advance(LayerRuntime& layer, const AnimatorLayer& definition, float seconds, bool fireEvents) {
    if (layer.inTransition) {
        AdvancePlaying(layer.current, definition, seconds, fireEvents);
        AdvancePlaying(layer.next, definition, seconds, fireEvents);
        layer.elapsed += seconds;
        if (layer.elapsed >= layer.duration) {
            layer.current = layer.next;
            layer.next = {};
            layer.inTransition = false;
        }
        return;
    }
    const AnimatorState& state = definition.states[static_cast<size_t>(layer.current.state)];
    float length = state.length();
    // Exit times are measured in runs of the state, so both ends of this step are divided by its
    // length. A fresh state starts slightly before its entry point so that an exit time exactly
    // there is crossed.
    float previous = (layer.current.fresh ? layer.current.time - kStartEpsilon : layer.current.time) / length;
    AdvancePlaying(layer.current, definition, seconds, fireEvents);
    CheckTransitions(layer, definition, previous, layer.current.time / length);
}

void Animator::AdvancePlaying(Playing& playing, const AnimatorLayer& definition, float seconds,
                              bool fireEvents) {
    const AnimatorState& state = definition.states[static_cast<size_t>(playing.state)];
    float before = playing.fresh ? playing.time - kStartEpsilon : playing.time;
    playing.fresh = false;
    playing.time += seconds * state.speed;
    // The time has moved on by now; only event collection is skipped. A step that stands still or
    // goes backwards crosses no events.
    if (!fireEvents || !state.clip || state.clip->events().empty() || playing.time <= before) return;

    // Events in (before, after] of the state's time, repeated per loop for looping clips.
    float length = state.clip->length();
    float after = playing.time;
    // Played time keeps growing past the end of a clip that doesn't loop, so each of its events is
    // passed once per forward run.
    if (!state.loop() || length <= 0) {
        for (const AnimationEvent& e : state.clip->events())
            if (e.time > before && e.time <= after) _pendingEvents.push_back({&e});
        return;
    }
    long firstLoop = static_cast<long>(std::floor(before / length));
    // Visits each loop the step touches. With a 1 second clip, a step from 0.9 to 2.1 covers loops
    // 0 to 2 and queues an event at 0.0 twice, at 1.0 and 2.0. The cap of 64 further loops bounds
    // the work when a step is huge next to the clip.
    long lastLoop = std::min(static_cast<long>(std::floor(after / length)), firstLoop + 64);
    for (long n = firstLoop; n <= lastLoop; ++n)
        for (const AnimationEvent& e : state.clip->events()) {
            float t = static_cast<float>(n) * length + e.time;
            if (t > before && t <= after) _pendingEvents.push_back({&e});
        }
}

// All conditions must hold, so a transition without conditions is free to start once its exit time
// allows.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& c : transition.conditions) {
        const ParameterValue& v = _parameters[static_cast<size_t>(c.parameterIndex)];
        AnimatorParameterType type = _controller->parameters()[static_cast<size_t>(c.parameterIndex)].type;
        // Integers are compared as floats because thresholds are floats. For bools and triggers
        // this number has no meaning; If and IfNot read the bool.
        float number = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::If:
                holds = v.b;
                break;
            case ConditionMode::IfNot:
                holds = !v.b;
                break;
            case ConditionMode::Greater:
                holds = number > c.threshold;
                break;
            case ConditionMode::Less:
                holds = number < c.threshold;
                break;
            case ConditionMode::Equals:
                holds = number == c.threshold;
                break;
            case ConditionMode::NotEqual:
                holds = number != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Starts at most one transition per step: the any-state list goes first, then the current state's
// own list, and within a list the first match wins. List order is therefore priority.
bool Animator::CheckTransitions(LayerRuntime& layer, const AnimatorLayer& definition, float previous,
                                float now) {
    auto exitReached = [&](const AnimatorTransition& t) {
        if (!t.hasExitTime) return true;
        // From one run on, the source only has to have played that far; below one run the
        // exit point comes round once per loop.
        if (t.exitTime >= 1) return now >= t.exitTime;
        // Finds the last exit point at or before now and asks whether this step crossed it. With
        // exit time 0.75 and a step from 1.7 to 1.8, n is 1 and 1.75 lies past 1.7, so it passes;
        // the next step starts at 1.8 and fails until 2.75. A negative n means the first exit
        // point is still ahead.
        float n = std::floor(now - t.exitTime);
        return n >= 0 && n + t.exitTime > previous;
    };
    auto tryList = [&](const std::vector<int>& list, bool anyState) {
        for (int index : list) {
            const AnimatorTransition& t = definition.transitions[static_cast<size_t>(index)];
            // Without this, an any-state transition whose conditions stay true would restart its
            // own target over and over.
            if (anyState && !t.canTransitionToSelf && t.to == layer.current.state) continue;
            if (!exitReached(t) || !ConditionsHold(t)) continue;
            StartTransition(layer, definition, t);
            return true;
        }
        return false;
    };
    if (tryList(definition.anyStateTransitions, true)) return true;
    return tryList(definition.states[static_cast<size_t>(layer.current.state)].transitions, false);
}

void Animator::StartTransition(LayerRuntime& layer, const AnimatorLayer& definition,
                               const AnimatorTransition& transition) {
    // Only the transition taken uses up its triggers; rejected ones leave them set. Layers advance
    // in order and share the parameters, so a trigger used by one layer is already unset when
    // later layers check it.
    for (const AnimatorCondition& c : transition.conditions)
        if (_controller->parameters()[static_cast<size_t>(c.parameterIndex)].type ==
            AnimatorParameterType::Trigger)
            _parameters[static_cast<size_t>(c.parameterIndex)].b = false;
    const AnimatorState& from = definition.states[static_cast<size_t>(layer.current.state)];
    const AnimatorState& to = definition.states[static_cast<size_t>(transition.to)];
    // The offset is a fraction of the destination's length: 0.25 of a 2 second state enters at 0.5
    // seconds. The state is marked fresh so that an event exactly there still fires.
    Playing destination{transition.to, transition.offset * to.length(), true};
    // A duration that isn't fixed is a fraction of the source state's length, not the
    // destination's: 0.25 of a 2 second source fades for 0.5 seconds.
    float duration = transition.fixedDuration ? transition.duration : transition.duration * from.length();
    // No fade means a direct cut, which also avoids a transition of zero length.
    if (duration <= 0) {
        layer.current = destination;
        layer.inTransition = false;
        return;
    }
    layer.next = destination;
    layer.inTransition = true;
    layer.elapsed = 0;
    layer.duration = duration;
}

// Overwrites only the slots this clip has curves for. The caller fills the vectors first, so the
// other slots keep the values from the layers below or the defaults. A state without a clip
// changes nothing.
void Animator::Sample(const Playing& playing, const AnimatorLayer& definition, std::vector<float>& floats,
                      std::vector<const std::string*>& assets) const {
    const AnimatorState& state = definition.states[static_cast<size_t>(playing.state)];
    if (!state.clip) return;
    auto it = _clipBindings.find(state.clip.get());
    if (it == _clipBindings.end()) return;
    float length = state.clip->length();
    // Backward play can take the time below zero, which is held at the start. Then 5 seconds into
    // a 2 second clip samples at 1 when looping and at 2 otherwise.
    float t = std::max(0.0f, playing.time);
    if (length > 0)
        t = state.loop() ? Mathf::Repeat(t, length) : std::min(t, length);
    else
        t = 0;
    for (auto& [slot, curve] : it->second.floats) floats[static_cast<size_t>(slot)] = curve->Evaluate(t);
    for (auto& [slot, curve] : it->second.assets) assets[static_cast<size_t>(slot)] = &curve->Evaluate(t);
}

// Starts from the bound defaults and lays each layer over the result of those below, then writes
// once per property. Starting afresh each frame keeps the last frame's values from leaking into
// this one.
void Animator::Apply() {
    if (_floatSlots.empty() && _assetSlots.empty()) return;
    _values.resize(_floatSlots.size());
    _assetValues.resize(_assetSlots.size());
    for (size_t i = 0; i < _floatSlots.size(); ++i) _values[i] = _floatSlots[i].defaultValue;
    // Assets are passed around as pointers to strings owned by slots or clips, which saves copying
    // paths each frame.
    for (size_t i = 0; i < _assetSlots.size(); ++i) _assetValues[i] = &_assetSlots[i].defaultValue;

    const auto& layers = _controller->layers();
    for (size_t i = 0; i < _layers.size() && i < layers.size(); ++i) {
        const LayerRuntime& layer = _layers[i];
        float weight = i == 0 ? 1.0f : layer.weight;
        if (layer.current.state < 0 || weight <= 0) continue;
        _layerA = _values;
        _assetA = _assetValues;
        Sample(layer.current, layers[i], _layerA, _assetA);
        if (layer.inTransition) {
            // Both sides of the fade start from the same base, so a property only one state
            // animates fades to or from the value below. With 2 on one side, 4 on the other and a
            // blend of 0.25, the layer gives 2.5.
            _layerB = _values;
            _assetB = _assetValues;
            Sample(layer.next, layers[i], _layerB, _assetB);
            float blend = layer.duration > 0 ? Mathf::Clamp01(layer.elapsed / layer.duration) : 1.0f;
            for (size_t s = 0; s < _layerA.size(); ++s)
                _layerA[s] = Mathf::LerpUnclamped(_layerA[s], _layerB[s], blend);
            // Paths can't be mixed, so the shown asset switches halfway through the fade. Layer
            // weight uses the same halfway rule below.
            if (blend >= 0.5f) _assetA = _assetB;
        }
        // A value of 1 from below and 3 from this layer at weight 0.5 gives 2. Slots the layer
        // left alone hold equal values on both sides and don't change.
        for (size_t s = 0; s < _values.size(); ++s)
            _values[s] = Mathf::LerpUnclamped(_values[s], _layerA[s], weight);
        if (weight >= 0.5f) _assetValues = _assetA;
    }

    for (size_t i = 0; i < _floatSlots.size(); ++i)
        if (!_floatSlots[i].life.expired()) _floatSlots[i].property.set(_values[i]);
    for (size_t i = 0; i < _assetSlots.size(); ++i) {
        AssetSlot& slot = _assetSlots[i];
        // Floats are set every frame, but an asset only when its path changes. A path set by other
        // code therefore stays until the animated path next differs from the last one written
        // here.
        if (slot.life.expired() || *_assetValues[i] == slot.written) continue;
        slot.written = *_assetValues[i];
        slot.property.set(slot.written);
    }
}

void Animator::DispatchEvents() {
    if (_pendingEvents.empty()) return;
    std::vector<PendingEvent> events;
    // Takes the queue away before any handler runs, so events queued by a nested advance don't
    // change the list being walked.
    events.swap(_pendingEvents);
    std::uint64_t generation = _generation;
    // A swap inside a handler ends the loop only before the next event. The remaining receivers
    // still get the current one, so its clip must stay alive until then.
    std::shared_ptr<AnimatorController> keep = _controller;  // the events live in its clips
    Ref<Animator> self(this);
    SceneObject* object = sceneObject();
    for (const PendingEvent& pending : events) {
        // A handler may swap the controller (its clips, and these events, go) or destroy us.
        if (!self || _generation != generation) return;
        const AnimationEvent& event = *pending.event;
        // Handlers may add or remove components, so the receivers are collected first as
        // references that can be tested before each call.
        std::vector<Ref<Component>> receivers;
        for (auto& c : object->components()) receivers.emplace_back(c.get());
        bool handled = false;
        for (Ref<Component>& receiver : receivers) {
            if (!receiver) continue;
            try {
                // Deliver comes first in the expression so that every remaining receiver is called
                // even after one has handled the event.
                handled = Deliver(*receiver, event) || handled;
            } catch (const std::exception& ex) {
                log.Error("Animator on '{}': event '{}' failed: {}", object->name(), event.functionName,
                          ex.what());
                // A handler that threw does exist, so the warning about a missing handler would
                // mislead.
                handled = true;
            }
        }
        if (!handled && _warned.insert("event:" + event.functionName).second)
            log.Warning("Animator on '{}': no component has a handler '{}' for an animation event",
                        object->name(), event.functionName);
    }
}

}  // namespace engine
