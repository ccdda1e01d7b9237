#pragma once
// What a timeline player's playable track drives: a component placed on the object a clip of
// the track names. The player calls it while it plays; every call does nothing by default.

namespace engine {

class TimelinePlayable {
public:
    virtual ~TimelinePlayable() = default;
    /// The player has started playing (Play).
    virtual void OnGraphStart() {}
    /// The player has stopped (Stop) or reached its end.
    virtual void OnGraphStop() {}
    /// The playhead has entered the clip.
    virtual void OnBehaviourPlay() {}
    /// The playhead has left the clip, or the player stopped inside it.
    virtual void OnBehaviourPause() {}
    /// Before each frame inside the clip: seconds since the clip's start, and its length.
    virtual void PrepareFrame(float clipTime, float clipDuration) {}
};

}  // namespace engine
