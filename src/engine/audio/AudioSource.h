#pragma once
// A sound source on a scene object: plays its clip in 2D (spatial blend 0: plain stereo, no
// placement) or 3D (spatial blend 1: placed at the object, relative to the listener, quieter
// with distance), looped or once, with its own volume and pitch, routed to a mixer group
// whose gain and pitch multiply into its own. One-shots play extra clips alongside with the
// same settings. A source configured in a scene or template is a template source: clone it
// (Instantiate) or copy its settings onto another (CopySettingsFrom).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;
class Voice;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    /// Takes effect at the next Play.
    void set_clip(std::shared_ptr<AudioClip> clip) { _clip = std::move(clip); }
    /// Linear, clamped to [0, 1].
    float volume() const { return _volume; }
    void set_volume(float volume);
    /// Playback speed factor, clamped to [0, 3]; 0.5 is an octave down.
    float pitch() const { return _pitch; }
    void set_pitch(float pitch);
    bool loop() const { return _loop; }
    void set_loop(bool loop);
    bool mute() const { return _mute; }
    void set_mute(bool mute);
    /// Plays the clip when the source is enabled.
    bool playOnAwake() const { return _playOnAwake; }
    void set_playOnAwake(bool play) { _playOnAwake = play; }
    /// 0 for 2D, 1 for 3D (in between narrows the placement toward the listener).
    float spatialBlend() const { return _spatialBlend; }
    void set_spatialBlend(float blend);
    /// 3D: full volume up to minDistance (world units), falling as minDistance / distance
    /// beyond it, no further fall past maxDistance.
    float minDistance() const { return _minDistance; }
    void set_minDistance(float distance);
    float maxDistance() const { return _maxDistance; }
    void set_maxDistance(float distance);
    /// The mixer group it plays through; none plays unmixed.
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return _output; }
    void set_outputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);

    /// Plays the clip from its start.
    void Play();
    /// Plays the clip from its start after `delaySamples` at the clip's own sample rate;
    /// it counts as playing while it waits.
    void PlayDelayed(std::int64_t delaySamples);
    /// Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    /// Plays `clip` once alongside, at volume x `volumeScale`; Stop ends it too.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    /// The clip or a one-shot plays (not while paused).
    bool isPlaying() const;
    /// The clip was paused while it played.
    bool isPaused() const;
    /// Seconds into the clip.
    float time() const;
    void set_time(float seconds);

    /// Copies every setting (clip, volume, pitch, loop, mute, play on awake, spatial blend,
    /// distances, group) from `other`; nothing that plays.
    void CopySettingsFrom(const AudioSource& other);

    void Reflect(Reflector& r) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Voice& MainVoice();
    void Sync();
    void Configure(Voice& voice, float volumeScale) const;

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1;
    float _pitch = 1;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = true;
    float _spatialBlend = 0;
    float _minDistance = 1;
    float _maxDistance = 500;
    std::shared_ptr<AudioMixerGroup> _output;

    std::unique_ptr<Voice> _voice;
    std::vector<std::unique_ptr<Voice>> _oneShots;
};

}  // namespace engine
