#pragma once
// Sound made elsewhere and pushed in pieces (a video's sound track): interleaved 16-bit
// samples are queued and played in order, through a mixer group like any source. Running
// dry is silence until more samples come. Needs a running engine.

#include <cstdint>
#include <memory>
#include <span>

namespace engine {

class AudioMixerGroup;
class Voice;

class AudioStream {
public:
    /// Mono or stereo samples at `frequency` per second.
    AudioStream(int channels, int frequency);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    int channels() const { return _channels; }
    int frequency() const { return _frequency; }

    /// Appends samples (copied); `interleaved` holds whole frames.
    void Queue(std::span<const std::int16_t> interleaved);
    void Play();
    void Pause();
    /// Stops and drops everything queued.
    void Stop();
    bool isPlaying() const;
    /// Seconds queued and not yet heard.
    double queuedSeconds() const;

    /// Linear, clamped to [0, 1].
    float volume() const { return _volume; }
    void set_volume(float volume);
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const;
    void set_outputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);

private:
    std::unique_ptr<Voice> _voice;
    int _channels;
    int _frequency;
    float _volume = 1;
};

}  // namespace engine
