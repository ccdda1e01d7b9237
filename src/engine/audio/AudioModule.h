#pragma once
// The audio device, as an engine module made on first use (the first source, listener or
// stream asks for it). It opens the default OpenAL Soft output; headless, or when no device
// opens (one log line), it opens OpenAL Soft's loopback device instead, which mixes into a
// buffer as frames pass, so sound is real and measurable without a sound card. At the end
// of every frame it sends source gains, pitches and positions to OpenAL, refills streams and,
// on the loopback device, mixes the frame's real time worth of samples. Nothing waits.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"

namespace engine {

class AudioClip;
class AudioListener;
class Voice;

class AudioModule final : public EngineModule {
public:
    enum class Output {
        /// The default device, else the loopback device (always the loopback device headless).
        Default,
        /// The loopback device (tests).
        Loopback,
    };

    AudioModule();
    explicit AudioModule(Output output);
    ~AudioModule() override;
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    /// The running engine's module, made on first use.
    static AudioModule& Get();
    /// The running engine's module, or nullptr when none has been made (or no engine runs).
    static AudioModule* Find();

    /// Sound reaches a real device.
    bool hasDevice() const;
    bool isLoopback() const;
    /// Output samples per second (48000 on the loopback device).
    int frequency() const;
    /// Output channels: left and right.
    static constexpr int kChannels = 2;

    using EngineModule::Render;
    /// Loopback device only: mixes `frames` sample frames now and answers them, interleaved
    /// left/right floats (empty on a real device). Streams are refilled as it goes.
    std::vector<float> Render(int frames);
    /// Seconds of sound heard since the device opened: rendered samples on the loopback
    /// device, the steady clock on a real one. Delayed plays start by it.
    double clockSeconds() const;
    /// Sends every voice's settings to OpenAL at once (the frame end does it anyway).
    void Refresh();

    void EndFrame() override;

private:
    friend class Voice;
    friend class AudioListener;
    struct Device;
    struct ClipBuffer {
        unsigned buffer;
        std::weak_ptr<AudioClip> clip;
    };

    /// The OpenAL buffer of a decoded clip, made once per clip; 0 without a device.
    unsigned BufferFor(const std::shared_ptr<AudioClip>& clip);
    bool hasContext() const;
    void AddVoice(Voice* voice);
    void RemoveVoice(Voice* voice);
    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);
    void UpdateListenerPose();
    void ServiceVoices();
    void RenderInto(float* out, int frames);
    void SweepBuffers();

    std::unique_ptr<Device> _device;
    std::vector<Voice*> _voices;
    std::vector<AudioListener*> _listeners;
    std::unordered_map<std::uint64_t, ClipBuffer> _buffers;
    std::vector<float> _mixScratch;
    Vector3 _listenerPosition;
    float _listenerRotation = 0;
    double _pendingFrames = 0;
    std::int64_t _renderedFrames = 0;
    int _framesSinceSweep = 0;
    bool _warnedListeners = false;
    bool _warnedSources = false;
};

}  // namespace engine
