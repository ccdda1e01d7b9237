#pragma once
// One OpenAL source and the settings the module turns into its gain, pitch and placement.
// A voice plays a clip (decoded, or streamed from its file) or samples pushed to it in
// pieces. Sources, streams and listeners are built on voices. Private to the audio module.

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class AudioClip;
class AudioMixerGroup;
class AudioModule;
class ClipStream;
class Transform;

class Voice {
public:
    enum class Kind { Clip, Pushed };
    struct Settings {
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool mute = false;
        /// 0: plain stereo; 1: placed at `follow` relative to the listener.
        float spatialBlend = 0;
        float minDistance = 1;
        float maxDistance = 500;
        std::shared_ptr<AudioMixerGroup> group;
    };

    /// Joins the running engine's audio module (made on first use).
    explicit Voice(Kind kind = Kind::Clip);
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    Settings settings;
    /// Multiplied into the gain (a one-shot's volume scale).
    float volumeScale = 1;
    /// Where a 3D voice sits; must outlive the voice.
    const Transform* follow = nullptr;

    /// Plays `clip` from its start.
    void Play(const std::shared_ptr<AudioClip>& clip);
    /// Plays `clip` from its start once `delaySamples` of the clip's own rate have been heard;
    /// it counts as playing while it waits.
    void PlayDelayed(const std::shared_ptr<AudioClip>& clip, std::int64_t delaySamples);
    void Stop();
    void Pause();
    /// Resumes after Pause; starts pushed samples.
    void Resume();
    bool isPlaying() const;
    bool isPaused() const { return _wantPlaying && _paused; }
    /// Seconds into the clip.
    float time() const;
    void set_time(float seconds);
    const std::shared_ptr<AudioClip>& clip() const { return _clip; }

    /// Pushed voices: appends interleaved samples; they play once Resume has been called.
    void Queue(std::span<const std::int16_t> interleaved, int channels, int frequency);
    /// Pushed voices: seconds queued and not yet heard.
    double queuedSeconds() const;

    /// Sends gain, pitch, looping and placement to OpenAL.
    void Apply();
    /// Refills a stream and takes back played buffers.
    void Service();
    /// The module is going away: frees the OpenAL objects now.
    void Detach();

private:
    struct Queued {
        unsigned buffer;
        std::int64_t startFrame;
        std::int64_t frames;
    };
    /// Loads `clip` from its start; plays it when `now`.
    void Start(const std::shared_ptr<AudioClip>& clip, bool now);
    bool EnsureSource();
    int SourceState() const;
    void ClearQueue();
    void ReclaimProcessed();
    void FillStream();
    unsigned TakeBuffer();

    AudioModule* _module;
    Kind _kind;
    unsigned _source = 0;
    bool _sourceFailed = false;
    std::shared_ptr<AudioClip> _clip;
    std::unique_ptr<ClipStream> _stream;
    std::deque<Queued> _queued;
    std::vector<unsigned> _spare;
    std::vector<std::int16_t> _scratch;
    int _queuedFrequency = 44100;
    bool _wantPlaying = false;
    bool _paused = false;
    bool _streamEnded = false;
    /// Waiting to start: the module clock it starts at, or the seconds left while paused.
    bool _delayed = false;
    double _startAt = 0;
};

}  // namespace engine
