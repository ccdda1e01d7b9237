/*
 * Owns the OpenAL device and context and keeps raw pointers to the voices and listeners that
 * register with it. The constructor tries the default output if wanted, then the loopback device;
 * with neither, the context stays null and the methods that touch OpenAL return early. EndFrame
 * drives the rest: Refresh caches the listener pose and has voices apply their settings,
 * ServiceVoices starts delayed plays and refills streams, and a loopback device then mixes the
 * frame's samples. Decoded clips share one OpenAL buffer each through BufferFor, and SweepBuffers
 * deletes those whose clip has gone.
 */
#include "engine/audio/AudioModule.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/Voice.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

const Logger log{"audio"};

constexpr int kLoopbackFrequency = 48000;
// Mixing a long frame in slices lets streams refill between them.
constexpr int kRenderSlice = 512;

// Probing for a device makes OpenAL Soft and ALSA print lines of their own to stderr when
// there is none; the module's one log line says it instead.
template <class F>
bool QuietlyOpen(F open) {
    // Text already buffered goes to the real stderr before the descriptor is swapped.
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int null = ::open("/dev/null", O_WRONLY);
    // The swap needs both descriptors; if either is missing, the probe runs with its output
    // visible.
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    bool opened = open();
    if (saved >= 0 && null >= 0) {
        // Whatever was buffered during the probe must leave while the descriptor still points at
        // /dev/null, or it would show up after the restore.
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
    }
    if (null >= 0) close(null);
    if (saved >= 0) close(saved);
    return opened;
}

}  // namespace

struct AudioModule::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int frequency = kLoopbackFrequency;
    LPALCRENDERSAMPLESSOFT render = nullptr;

    // A failure leaves both pointers null, so OpenLoopback can start afresh on the same object.
    bool OpenDefault() {
        device = alcOpenDevice(nullptr);
        if (!device) return false;
        context = alcCreateContext(device, nullptr);
        if (!context || !alcMakeContextCurrent(context)) {
            Close();
            return false;
        }
        // The device picks its own rate; if the query yields nothing, the default of 48000 stays.
        ALCint rate = 0;
        alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
        if (rate > 0) frequency = rate;
        return true;
    }

    // Loopback is an OpenAL Soft extension, so its functions are looked up at run time. Such a
    // device produces samples only when render is called, which is what ties its sound to
    // RenderInto.
    bool OpenLoopback() {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!open || !render) return false;
        device = open(nullptr);
        if (!device) return false;
        // Plain panning, no limiter and no head model, so levels measure as set.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     kLoopbackFrequency,
                                     ALC_HRTF_SOFT,
                                     ALC_FALSE,
                                     ALC_OUTPUT_LIMITER_SOFT,
                                     ALC_FALSE,
                                     0};
        context = alcCreateContext(device, attributes);
        if (!context || !alcMakeContextCurrent(context)) {
            Close();
            return false;
        }
        loopback = true;
        frequency = kLoopbackFrequency;
        return true;
    }

    // The order matters: a context has to stop being current before it is destroyed, and a device
    // closes only once its contexts are gone. The pointers are nulled, so a second call does
    // nothing.
    void Close() {
        if (context) {
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
        context = nullptr;
        device = nullptr;
        loopback = false;
    }
};

AudioModule::AudioModule() : AudioModule(Output::Default) {}

AudioModule::AudioModule(Output output) : _device(std::make_unique<Device>()) {
    bool opened = false;
    const bool wantsDevice = output == Output::Default && !Application::isHeadless();
    // OpenAL Soft probes every sound backend (the sound server included) at its first call;
    // without a device to open, only its null backend starts. A setting of the player's stands.
    if (!wantsDevice) setenv("ALSOFT_DRIVERS", "null", 0);
    if (wantsDevice) {
        opened = QuietlyOpen([this] { return _device->OpenDefault(); });
        if (opened)
            log.Info("sound plays on '{}'", alcGetString(_device->device, ALC_DEVICE_SPECIFIER));
        else
            log.Warning("no sound device could be opened; the game runs silently");
    }
    // Reached with opened false when headless, when loopback was asked for, or when the default
    // device failed.
    if (!opened && !_device->OpenLoopback()) {
        log.Error("OpenAL Soft's loopback device could not be opened; sources stay silent");
        return;
    }
    // Voice::Apply supplies the reference and maximum distances for this model: with a reference
    // of 1, a source 4 units away plays at 1/4 gain. The listener stays at the origin because
    // voices compute positions relative to it themselves.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(0.0f);
    alListener3f(AL_POSITION, 0, 0, 0);
}

// Voices detach while the context still exists, since OpenAL refuses to delete a buffer that a
// source still uses. The loop walks a copy because Detach calls RemoveVoice, which erases from
// _voices.
AudioModule::~AudioModule() {
    // Voices may outlive the module (a stream held past the engine): they drop their sources now.
    for (Voice* voice : std::vector<Voice*>(_voices)) voice->Detach();
    _voices.clear();
    // Listeners can outlive the module too, and their back pointer would dangle.
    for (AudioListener* listener : _listeners) listener->_module = nullptr;
    if (hasContext()) {
        // OpenAL calls act on the current context, so this one is selected before its buffers are
        // deleted.
        alcMakeContextCurrent(_device->context);
        for (auto& [id, entry] : _buffers) alDeleteBuffers(1, &entry.buffer);
    }
    _buffers.clear();
    _device->Close();
}

AudioModule& AudioModule::Get() {
    return *Engine::Current().GetOrCreateModule<AudioModule>();
}

AudioModule* AudioModule::Find() {
    return Engine::Exists() ? Engine::Current().FindModule<AudioModule>() : nullptr;
}

bool AudioModule::hasContext() const {
    return _device->context != nullptr;
}

bool AudioModule::hasDevice() const {
    return hasContext() && !_device->loopback;
}

bool AudioModule::isLoopback() const {
    return _device->loopback;
}

int AudioModule::frequency() const {
    return _device->frequency;
}

// On the loopback device the clock moves as RenderInto mixes: 24000 frames at 48000 per second
// read as 0.5. Otherwise it counts from the first call that reaches the steady clock; Voice only
// compares readings with one another, so the starting point does not matter.
double AudioModule::clockSeconds() const {
    if (isLoopback()) return static_cast<double>(_renderedFrames) / std::max(1, _device->frequency);
    static const auto opened = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
}

// Answers 0 when there is nothing to attach: no context, no clip, a streaming clip, no samples, or
// an OpenAL error. The cache is keyed by clip id and holds the clip weakly, so it does not keep
// the clip alive.
unsigned AudioModule::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    if (!hasContext() || !clip || clip->isStreaming() || clip->pcm().empty()) return 0;
    if (auto found = _buffers.find(clip->id()); found != _buffers.end()) return found->second.buffer;
    ALuint buffer = 0;
    // Clears any older error, which the check after alGenBuffers would otherwise mistake for its
    // own.
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, clip->pcm().data(),
                 static_cast<ALsizei>(clip->pcm().size() * sizeof(std::int16_t)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
        log.Error("clip '{}' could not be handed to OpenAL", clip->name());
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    _buffers[clip->id()] = {buffer, clip};
    return buffer;
}

void AudioModule::SweepBuffers() {
    // A clip nobody holds any more is attached to no source either.
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = _buffers.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioModule::AddVoice(Voice* voice) {
    _voices.push_back(voice);
}

void AudioModule::RemoveVoice(Voice* voice) {
    std::erase(_voices, voice);
}

// The last entry is the one that hears. Erasing first moves a listener added again to the end
// without a duplicate: with [A, B], adding A gives [B, A]. Removing the last one hands hearing
// back to the one before it.
void AudioModule::AddListener(AudioListener* listener) {
    std::erase(_listeners, listener);
    _listeners.push_back(listener);
    if (_listeners.size() > 1 && !_warnedListeners) {
        _warnedListeners = true;
        log.Warning("{} audio listeners are enabled; the last enabled one ('{}') hears", _listeners.size(),
                    listener->sceneObject() ? listener->sceneObject()->name() : std::string("?"));
    }
}

void AudioModule::RemoveListener(AudioListener* listener) {
    std::erase(_listeners, listener);
}

// The pose is cached for Voice::Apply; without a listener, sounds are heard from the unrotated
// origin.
void AudioModule::UpdateListenerPose() {
    if (_listeners.empty()) {
        _listenerPosition = {};
        _listenerRotation = 0;
        return;
    }
    const Transform& t = _listeners.back()->transform();
    _listenerPosition = t.position();
    _listenerRotation = t.rotation();
}

void AudioModule::Refresh() {
    if (!hasContext()) return;
    // The pose comes first because each Apply below reads it.
    UpdateListenerPose();
    for (Voice* voice : _voices) voice->Apply();
}

void AudioModule::ServiceVoices() {
    for (Voice* voice : _voices) voice->Service();
}

// Needs room for frames * kChannels floats in out. 1200 frames are mixed as 512, 512 and 176, with
// voices serviced before each slice, so a delayed play starts on a slice boundary, within about
// 10.7 ms at 48000. The last service takes back the pieces that the final slice finished.
void AudioModule::RenderInto(float* out, int frames) {
    for (int done = 0; done < frames;) {
        int slice = std::min(kRenderSlice, frames - done);
        ServiceVoices();
        _device->render(_device->device, out + static_cast<size_t>(done) * kChannels, slice);
        done += slice;
        _renderedFrames += slice;
    }
    ServiceVoices();
}

std::vector<float> AudioModule::Render(int frames) {
    if (!isLoopback() || frames <= 0) return {};
    // Settings changed since the last frame end are sent now, so this mix already has them.
    Refresh();
    std::vector<float> out(static_cast<size_t>(frames) * kChannels);
    RenderInto(out.data(), frames);
    return out;
}

void AudioModule::EndFrame() {
    if (!hasContext()) return;
    Refresh();
    ServiceVoices();
    if (++_framesSinceSweep >= 120) {
        _framesSinceSweep = 0;
        SweepBuffers();
    }
    // A real device mixes by itself and needs nothing more here.
    if (!isLoopback()) return;
    // The loopback device hears the frame's real time, so sounds end as they would on a device.
    _pendingFrames += static_cast<double>(Time::unscaledDeltaTime()) * _device->frequency;
    // Only whole frames can be mixed, so the fraction is carried over. At 801.6 frames per update,
    // the first mixes 801 and keeps 0.6; the next has 802.2, mixes 802 and keeps 0.2.
    int frames = static_cast<int>(std::floor(_pendingFrames));
    _pendingFrames -= frames;
    if (frames <= 0) return;
    // The samples are not kept; mixing them is what moves the voices forward. The vector is a
    // member so that its memory is reused between frames.
    _mixScratch.resize(static_cast<size_t>(frames) * kChannels);
    RenderInto(_mixScratch.data(), frames);
}

}  // namespace engine
