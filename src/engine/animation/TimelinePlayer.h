#pragma once
// A scene direction: one clip of authored keys (positions, alphas, "active" switches of the
// player's object and its children) played once from its start, on game or real time, holding
// its last values at the end; at the end it switches the end object on.
//
//   {"type": "TimelinePlayer", "_timeline": "animation/credits/Direction", "_updateMode": 1,
//    "_playOnAwake": true, "_endObject": "./End"}
//
// `_updateMode`: 0 scaled game time, 1 real (unscaled) time.
//
// A playable track: each of `_playableClips` names an object whose TimelinePlayable component
// the player drives over [start, start + duration] of its time (TimelinePlayable.h):
//   "_playableClips": [{"start": 0.5, "duration": 2, "target": "./Bob"}]
// The player's length is the longer of its clip's and its last playable clip's end.

#include <memory>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationTarget.h"
#include "engine/animation/TimelinePlayable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

enum class TimelineUpdateMode : std::int32_t { GameTime = 0, RealTime = 1 };

/// One clip of a timeline player's playable track.
struct TimelinePlayableClip {
    float start = 0;
    float duration = 1;
    Ref<SceneObject> target;
    void Reflect(Reflector& r);
};

class TimelinePlayer : public Component {
public:
    const std::shared_ptr<AnimationClip>& timeline() const { return _timeline; }
    void set_timeline(std::shared_ptr<AnimationClip> timeline);
    TimelineUpdateMode updateMode() const { return _updateMode; }
    void set_updateMode(TimelineUpdateMode mode) { _updateMode = mode; }
    SceneObject* endObject() const { return _endObject.get(); }
    void set_endObject(SceneObject* object) { _endObject = object; }

    /// The clip's length or the last playable clip's end, whichever is later (0 without either).
    float duration() const;
    const std::vector<TimelinePlayableClip>& playableClips() const { return _playableClips; }
    void set_playableClips(std::vector<TimelinePlayableClip> clips);
    float time() const { return _time; }
    bool isPlaying() const { return _playing; }
    bool finished() const { return _finished; }

    /// From the start: writes the first keys at once.
    void Play();
    /// Holds where it is; the end object stays as it is.
    void Stop();
    /// Jumps to `seconds` (clamped to the clip) and writes the keys there.
    void SetTime(float seconds);

    void Reflect(Reflector& r) override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Slot {
        FloatProperty property;
        std::weak_ptr<char> life;
        const AnimationCurve* curve = nullptr;
    };
    struct Playable {
        TimelinePlayable* playable = nullptr;
        std::weak_ptr<char> life;
        bool inside = false;
    };
    void Bind();
    void Evaluate();
    void Finish();
    void StartGraph();
    void StopGraph();
    void DrivePlayables();

    std::shared_ptr<AnimationClip> _timeline;
    TimelineUpdateMode _updateMode = TimelineUpdateMode::GameTime;
    bool _playOnAwake = true;
    Ref<SceneObject> _endObject;

    float _time = 0;
    bool _playing = false;
    bool _finished = false;
    bool _bound = false;
    std::vector<Slot> _slots;
    std::vector<TimelinePlayableClip> _playableClips;
    std::vector<Playable> _playables;  // one per playable clip while the graph runs
    bool _graphRunning = false;
};

}  // namespace engine
