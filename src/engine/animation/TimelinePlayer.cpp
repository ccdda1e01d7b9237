/*
 * Plays a clip's float curves onto components and transforms found from its own object, and drives
 * TimelinePlayable components over their time ranges. Play, Update and SetTime move _time and call
 * Evaluate, which resolves the curves to setters once through Bind, writes them, then steps the
 * playables. StartGraph and StopGraph bracket a run; outside it only the curves are written.
 * Targets are kept with a weak life token that is checked before use, since objects can be
 * destroyed while the player runs.
 */
#include "engine/animation/TimelinePlayer.h"

#include <algorithm>

#include "engine/animation/PropertyBindings.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeCast.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

MV_REGISTER_COMPONENT(TimelinePlayer);

namespace {
const Logger log{"animation"};
}  // namespace

void TimelinePlayableClip::Reflect(Reflector& r) {
    r("start", start)("duration", duration, {0.0f, 1e6f})("target", target);
}

void TimelinePlayer::Reflect(Reflector& r) {
    r("_timeline", _timeline)("_updateMode", _updateMode)("_playOnAwake", _playOnAwake)("_endObject",
                                                                                        _endObject);
    r("_playableClips", _playableClips);
}

// The latest end wins: a 3 s timeline with a playable clip starting at 2.5 for 2 s gives 4.5.
float TimelinePlayer::duration() const {
    float length = _timeline ? _timeline->length() : 0;
    for (const TimelinePlayableClip& clip : _playableClips)
        length = std::max(length, clip.start + clip.duration);
    return length;
}

// The graph must stop first, because _playables matches the old clip list by index. The new clips
// are driven from the next Play on.
void TimelinePlayer::set_playableClips(std::vector<TimelinePlayableClip> clips) {
    StopGraph();
    _playableClips = std::move(clips);
}

// Stopping first means a Play during a run sends the old run's pause and stop calls before any new
// start call.
void TimelinePlayer::StartGraph() {
    StopGraph();
    // Clips without a target keep an empty entry, so index i means the same clip in both lists.
    _playables.assign(_playableClips.size(), {});
    for (size_t i = 0; i < _playableClips.size(); ++i) {
        SceneObject* target = _playableClips[i].target.get();
        if (!target) continue;
        // Only the first TimelinePlayable on the target is driven.
        for (auto& c : target->components())
            if (auto* playable = TypeCast<TimelinePlayable>(c.get())) {
                _playables[i] = {playable, c->lifeToken(), false};
                break;
            }
        if (!_playables[i].playable)
            log.Warning("TimelinePlayer on '{}': '{}' has nothing to play", sceneObject()->name(),
                        target->name());
    }
    _graphRunning = true;
    // Start calls wait until the whole list is filled. Life is tested again here because an
    // earlier OnGraphStart may have destroyed a later target.
    for (Playable& p : _playables)
        if (p.playable && !p.life.expired()) p.playable->OnGraphStart();
}

void TimelinePlayer::StopGraph() {
    if (!_graphRunning) return;
    // Cleared before the callbacks, so one that calls Stop returns at once instead of stopping
    // everything twice.
    _graphRunning = false;
    for (Playable& p : _playables) {
        if (!p.playable || p.life.expired()) continue;
        if (p.inside) p.playable->OnBehaviourPause();
        p.inside = false;
        p.playable->OnGraphStop();
    }
}

void TimelinePlayer::DrivePlayables() {
    if (!_graphRunning) return;
    for (size_t i = 0; i < _playables.size(); ++i) {
        Playable& p = _playables[i];
        if (!p.playable || p.life.expired()) continue;
        const TimelinePlayableClip& clip = _playableClips[i];
        // Both ends count as inside: start 0.5 with duration 2 covers 0.5 to 2.5, and at 1.25
        // PrepareFrame gets 0.75 and 2. A clip ending with the player therefore still gets its
        // last frame, and its pause comes from StopGraph.
        const bool inside = _time >= clip.start && _time <= clip.start + clip.duration;
        if (inside && !p.inside) p.playable->OnBehaviourPlay();
        if (!inside && p.inside) p.playable->OnBehaviourPause();
        p.inside = inside;
        if (inside) p.playable->PrepareFrame(_time - clip.start, clip.duration);
    }
}

void TimelinePlayer::Stop() {
    _playing = false;
    StopGraph();
}

void TimelinePlayer::OnDestroy() {
    StopGraph();
}

// The slots point at curves inside the old clip, so they go with it; the next Evaluate binds
// again.
void TimelinePlayer::set_timeline(std::shared_ptr<AnimationClip> timeline) {
    _timeline = std::move(timeline);
    _bound = false;
    _slots.clear();
}

void TimelinePlayer::Start() {
    if (_playOnAwake) Play();
}

// Evaluates at time 0 without waiting for Update. With a duration of 0 it also finishes within
// this call.
void TimelinePlayer::Play() {
    _time = 0;
    _finished = false;
    _playing = true;
    StartGraph();
    Evaluate();
    if (_time >= duration()) Finish();
}

void TimelinePlayer::SetTime(float seconds) {
    // Reaching the end this way does not finish the player; if it is playing, the next Update
    // does.
    _time = std::clamp(seconds, 0.0f, duration());
    Evaluate();
}

void TimelinePlayer::Update() {
    if (!_playing) return;
    _time += _updateMode == TimelineUpdateMode::RealTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // Clamped before evaluating, so the last write lands exactly on the end: with a length of 3,
    // 2.99 plus 0.02 is evaluated at 3.
    _time = std::min(_time, duration());
    Evaluate();
    if (_time >= duration()) Finish();
}

// The playables get their pause and stop calls before the end object is switched on.
void TimelinePlayer::Finish() {
    _playing = false;
    _finished = true;
    StopGraph();
    if (SceneObject* end = _endObject.get()) end->SetActive(true);
}

void TimelinePlayer::Bind() {
    // Set even when nothing binds, so missing targets are warned about once per timeline and not
    // every frame. Objects added later are not picked up until set_timeline.
    _bound = true;
    if (!_timeline) return;
    SceneObject* self = sceneObject();
    for (const ClipCurve& curve : _timeline->curves()) {
        Transform* found = self->transform().Find(curve.path);
        if (!found) {
            log.Warning("TimelinePlayer on '{}': '{}' is not there", self->name(), curve.path);
            continue;
        }
        SceneObject* object = found->sceneObject();
        Slot slot;
        // Points into the clip, which _timeline keeps alive as long as the slots exist.
        slot.curve = &curve.curve;
        for (auto& c : object->components()) {
            // With no component name, components are tried in order and the first that accepts the
            // property wins.
            if (!curve.component.empty() && c->TypeName() != curve.component) continue;
            bool bound = false;
            if (auto* target = TypeCast<AnimationTarget>(c.get())) {
                bound = target->BindFloat(curve.property, slot.property);
            } else if (auto* renderer = TypeCast<SpriteRenderer>(c.get())) {
                detail::SpriteRendererTarget adapter(*renderer);
                bound = adapter.BindFloat(curve.property, slot.property);
            }
            if (bound && slot.property.set) {
                slot.life = c->lifeToken();
                break;
            }
            // Drops whatever a failed attempt left, because the tests below take a set setter as
            // success.
            slot.property = {};
        }
        // The transform is the last resort, and its slot follows the life of the object instead of
        // a component.
        if (!slot.property.set && (curve.component.empty() || curve.component == "Transform") &&
            detail::TransformProperty(object->transform(), curve.property, slot.property))
            slot.life = object->lifeToken();
        if (!slot.property.set) {
            log.Warning("TimelinePlayer on '{}': nothing at '{}' has the property '{}'", self->name(),
                        curve.path, curve.property);
            continue;
        }
        _slots.push_back(std::move(slot));
    }
}

void TimelinePlayer::Evaluate() {
    if (!_bound) Bind();
    for (Slot& slot : _slots)
        if (!slot.life.expired()) slot.property.set(slot.curve->Evaluate(_time));
    // Playables run after the curves, so they see the values already written for this time.
    DrivePlayables();
}

}  // namespace engine
