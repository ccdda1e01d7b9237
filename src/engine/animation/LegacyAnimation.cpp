/*
 * Plays clips by name by keeping one state per name and writing the enabled ones' sampled values
 * into scene properties. A state's first write binds its clip: each curve's path and property
 * become a slot holding accessors and a life token, and later writes go straight through the
 * slots. The slot vectors are shared by the states, which keep indices because the vectors may
 * reallocate as they grow. Playback moves forward in LateUpdate, while Sample writes at the
 * current times without advancing them.
 */
#include "engine/animation/LegacyAnimation.h"

#include <algorithm>

#include "engine/animation/PropertyBindings.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeCast.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

MV_REGISTER_COMPONENT(LegacyAnimation);

namespace {
const Logger log{"animation"};
}  // namespace

LegacyAnimation::LegacyAnimation() = default;
LegacyAnimation::~LegacyAnimation() = default;

// These strings are the keys used in scene files, so renaming one breaks existing scenes.
void LegacyAnimation::Reflect(Reflector& r) {
    r("_clips", _clips)("_clip", _clip)("_playAutomatically", _playAutomatically);
}

// Builds the playable states from the reflected fields. The default clip is added only if the list
// gave no state of its name, so a listed clip is not replaced by it.
void LegacyAnimation::Awake() {
    for (const std::shared_ptr<AnimationClip>& clip : _clips)
        if (clip) AddClip(clip);
    if (_clip && !GetState(_clip->name())) AddClip(_clip);
}

void LegacyAnimation::Start() {
    if (_playAutomatically) Play();
}

// Reusing a name swaps the clip inside the existing state, so its time, speed and enabled flag
// carry on and pointers from GetState stay valid. A null clip is ignored.
void LegacyAnimation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
    if (!clip) return;
    if (name.empty()) name = clip->name();
    LegacyAnimationState* state = GetState(name);
    if (!state) {
        // States are held by pointer so that their addresses survive growth of the vector.
        _states.push_back(std::make_unique<LegacyAnimationState>());
        state = _states.back().get();
        state->_name = std::move(name);
    }
    state->_clip = std::move(clip);
    // The binding points at curves inside the previous clip, so it must be dropped along with it.
    // The next write binds the new clip.
    state->_bound = false;
    state->_binding = {};
}

LegacyAnimationState* LegacyAnimation::GetState(std::string_view name) {
    for (auto& state : _states)
        if (state->_name == name) return state.get();
    return nullptr;
}

// Having no default clip is not an error, so this returns false without a warning.
bool LegacyAnimation::Play() {
    if (!_clip) return false;
    return Play(_clip->name());
}

bool LegacyAnimation::Play(std::string_view name) {
    LegacyAnimationState* played = GetState(name);
    // Checked before anything is stopped, so an unknown name leaves the current playback running.
    if (!played) {
        log.Warning("LegacyAnimation on '{}': no clip '{}'", sceneObject()->name(), name);
        return false;
    }
    // Clears every flag, including the chosen state's, and then sets that one again. Speed is
    // kept, and no value is written until the next LateUpdate or Sample.
    for (auto& state : _states) state->_enabled = false;
    played->_enabled = true;
    played->_time = 0;
    return true;
}

// Only the flag changes: the time is kept, and the animated properties stay at their last written
// values.
void LegacyAnimation::Stop(std::string_view name) {
    if (LegacyAnimationState* state = GetState(name)) state->_enabled = false;
}

void LegacyAnimation::Stop() {
    for (auto& state : _states) state->_enabled = false;
}

bool LegacyAnimation::IsPlaying(std::string_view name) const {
    for (const auto& state : _states)
        if (state->_name == name) return state->_enabled;
    return false;
}

bool LegacyAnimation::isPlaying() const {
    return std::any_of(_states.begin(), _states.end(), [](const auto& s) { return s->_enabled; });
}

// The order is advance, write, then end check, so a clip that ends still writes its final values.
// With length 1, time 0.95 and a step of 0.1, time becomes 1.05, the write clamps it to 1, and
// then the state is disabled.
void LegacyAnimation::LateUpdate() {
    float dt = Time::deltaTime();
    for (auto& state : _states) {
        if (!state->_enabled) continue;
        state->_time += dt * state->_speed;
        Write(*state);
        if (!state->loop() && state->_time >= state->length()) state->_enabled = false;
    }
}

void LegacyAnimation::Sample() {
    for (auto& state : _states)
        if (state->_enabled) Write(*state);
}

// Resolves the clip's curves to slots. The flag is set first, so targets that cannot be found are
// warned about once per binding and not on every frame.
void LegacyAnimation::Bind(LegacyAnimationState& state) {
    state._bound = true;
    if (!state._clip) return;
    SceneObject* self = sceneObject();
    auto find = [&](const std::string& path) -> SceneObject* {
        Transform* t = self->transform().Find(path);
        if (!t)
            log.Warning("LegacyAnimation on '{}': clip '{}' animates '{}', which is not there", self->name(),
                        state._name, path);
        return t ? t->sceneObject() : nullptr;
    };
    for (const ClipCurve& curve : state._clip->curves()) {
        SceneObject* object = find(curve.path);
        if (!object) continue;
        FloatProperty p;
        std::weak_ptr<char> life;
        // The first component that supplies both a getter and a setter wins. An empty component
        // name in the curve lets every component be tried.
        for (auto& c : object->components()) {
            if (!curve.component.empty() && c->TypeName() != curve.component) continue;
            bool found = false;
            if (auto* target = TypeCast<AnimationTarget>(c.get())) {
                found = target->BindFloat(curve.property, p);
            } else if (auto* renderer = TypeCast<SpriteRenderer>(c.get())) {
                // A temporary adapter is enough, because the accessors it fills in capture the
                // renderer pointer and not the adapter.
                detail::SpriteRendererTarget adapter(*renderer);
                found = adapter.BindFloat(curve.property, p);
            }
            if (found && p.get && p.set) {
                // The accessors hold raw pointers, so the owner's token is stored beside them to
                // tell later whether it still exists.
                life = c->lifeToken();
                break;
            }
            // Clears anything a refused attempt left behind, since the checks below take a set
            // `p.set` as success.
            p = {};
        }
        // Transform properties come last, so a component that offers the same property name takes
        // precedence. The token is the object's, as these accessors reach its transform or the
        // object itself.
        if (!p.set && (curve.component.empty() || curve.component == "Transform") &&
            detail::TransformProperty(object->transform(), curve.property, p))
            life = object->lifeToken();
        if (!p.set) {
            log.Warning("LegacyAnimation on '{}': nothing at '{}' has the property '{}' (clip '{}')",
                        self->name(), curve.path, curve.property, state._name);
            continue;
        }
        _floatSlots.push_back({std::move(p), life});
        // The curve pointer stays valid because the state shares ownership of the clip.
        state._binding.floats.emplace_back(static_cast<int>(_floatSlots.size() - 1), &curve.curve);
    }
    for (const ClipAssetCurve& curve : state._clip->assetCurves()) {
        SceneObject* object = find(curve.path);
        if (!object) continue;
        AssetProperty p;
        for (auto& c : object->components()) {
            if (!curve.component.empty() && c->TypeName() != curve.component) continue;
            bool found = false;
            if (auto* target = TypeCast<AnimationTarget>(c.get())) {
                found = target->BindAsset(curve.property, p);
            } else if (auto* renderer = TypeCast<SpriteRenderer>(c.get())) {
                detail::SpriteRendererTarget adapter(*renderer);
                found = adapter.BindAsset(curve.property, p);
            }
            if (found && p.get && p.set) {
                // Read before `p` is moved into the slot. It seeds the last written value, so the
                // first write is skipped if the property already has the right asset.
                std::string current = p.get();
                _assetSlots.push_back({std::move(p), c->lifeToken(), std::move(current)});
                state._binding.assets.emplace_back(static_cast<int>(_assetSlots.size() - 1), &curve);
                break;
            }
            p = {};
        }
    }
}

// Samples the clip at the state's time and sets every bound property whose owner is still alive.
void LegacyAnimation::Write(LegacyAnimationState& state) {
    if (!state._bound) Bind(state);
    float length = state.length();
    float t = std::max(0.0f, state._time);
    // With length 2 and time 5, a looping clip samples at 1 and a non-looping one at 2. A clip
    // without length samples at 0, which avoids wrapping by zero. The state's own time is not
    // changed.
    if (length > 0)
        t = state.loop() ? Mathf::Repeat(t, length) : std::min(t, length);
    else
        t = 0;
    for (auto& [slot, curve] : state._binding.floats) {
        FloatSlot& s = _floatSlots[static_cast<size_t>(slot)];
        if (!s.life.expired()) s.property.set(curve->Evaluate(t));
    }
    for (auto& [slot, curve] : state._binding.assets) {
        AssetSlot& s = _assetSlots[static_cast<size_t>(slot)];
        const std::string& value = curve->Evaluate(t);
        // Assets are set only when the value changes, which spares looking the asset up by path on
        // each frame.
        if (s.life.expired() || value == s.written) continue;
        s.written = value;
        s.property.set(value);
    }
}

}  // namespace engine
