/*
 * Plays one sound through one OpenAL source, in one of three ways: a decoded clip attaches the
 * module's shared buffer, a streaming clip queues pieces read by ClipStream, and a pushed voice
 * queues samples handed to it. _wantPlaying and _paused hold what the caller asked for, and
 * Service brings the source in line with that each frame and between loopback slices. Queued
 * buffers move from _queued to _spare once played and are reused. The module pointer is cleared by
 * Detach, after which the voice stays silent.
 */
#include "engine/audio/Voice.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/ClipStream.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

const Logger log{"audio"};

// A stream keeps this many pieces of a quarter second queued: a second of slack for a slow frame.
constexpr size_t kStreamBuffers = 4;
constexpr float kMaxGain = 10.0f;  // +20 dB, the mixer's ceiling

ALenum FormatOf(int channels) {
    return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

}  // namespace

Voice::Voice(Kind kind) : _module(&AudioModule::Get()), _kind(kind) {
    _module->AddVoice(this);
}

Voice::~Voice() {
    Detach();
}

// Runs from the destructor or from the module's, whichever comes first; clearing _module makes the
// later call return. The source goes before the queued buffers because OpenAL will not delete a
// buffer in use. A shared clip buffer is merely detached, as the module owns it.
void Voice::Detach() {
    if (!_module) return;
    AudioModule* module = _module;
    _module = nullptr;
    module->RemoveVoice(this);
    if (!module->hasContext()) return;
    if (_source) {
        alSourceStop(_source);
        alSourcei(_source, AL_BUFFER, 0);
        alDeleteSources(1, &_source);
        _source = 0;
    }
    for (const Queued& q : _queued) alDeleteBuffers(1, &q.buffer);
    _queued.clear();
    if (!_spare.empty()) alDeleteBuffers(static_cast<ALsizei>(_spare.size()), _spare.data());
    _spare.clear();
    _wantPlaying = false;
}

// Sources are a limited resource, so one is made at the first play or queue. A failure is
// remembered and this voice does not try again.
bool Voice::EnsureSource() {
    if (_source) return true;
    if (!_module || !_module->hasContext() || _sourceFailed) return false;
    alGetError();
    alGenSources(1, &_source);
    if (alGetError() != AL_NO_ERROR) {
        _source = 0;
        _sourceFailed = true;
        if (!_module->_warnedSources) {
            _module->_warnedSources = true;
            log.Warning("OpenAL has no more sources; further sounds stay silent");
        }
        return false;
    }
    // Positions given to this source are offsets from the listener, as Apply computes them.
    alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
    // OpenAL's default maximum gain is 1, which would cut off any boost from a mixer group.
    alSourcef(_source, AL_MAX_GAIN, kMaxGain);
    return true;
}

int Voice::SourceState() const {
    if (!_source) return AL_INITIAL;
    ALint state = AL_INITIAL;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    return state;
}

unsigned Voice::TakeBuffer() {
    if (!_spare.empty()) {
        unsigned buffer = _spare.back();
        _spare.pop_back();
        return buffer;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    return buffer;
}

// The source must be stopped first, since OpenAL rejects a buffer change while it plays. For a
// decoded clip _queued is empty, so the shared buffer is detached without landing in _spare.
void Voice::ClearQueue() {
    if (!_source) return;
    alSourceStop(_source);
    alSourcei(_source, AL_BUFFER, 0);  // unqueues everything
    for (const Queued& q : _queued) _spare.push_back(q.buffer);
    _queued.clear();
}

// OpenAL finishes buffers in the order they were queued, so the front of _queued is the next one
// to unqueue.
void Voice::ReclaimProcessed() {
    if (!_source || _queued.empty()) return;
    ALint processed = 0;
    alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0 && !_queued.empty()) {
        ALuint buffer = _queued.front().buffer;
        alSourceUnqueueBuffers(_source, 1, &buffer);
        _spare.push_back(buffer);
        _queued.pop_front();
    }
}

void Voice::FillStream() {
    if (!_stream) return;
    // A quarter second of frames, 11025 at 44100 per second, but at least 1024 for very low rates.
    const std::int64_t piece = std::max(1024, _stream->frequency() / 4);
    while (_queued.size() < kStreamBuffers && !_streamEnded) {
        // Noted before Read moves it; time() needs the file frame at which each piece begins.
        std::int64_t start = _stream->position();
        std::int64_t got = _stream->Read(_scratch, piece, settings.loop);
        if (got <= 0) {
            _streamEnded = true;
            break;
        }
        unsigned buffer = TakeBuffer();
        alBufferData(buffer, FormatOf(_stream->channels()), _scratch.data(),
                     static_cast<ALsizei>(_scratch.size() * sizeof(std::int16_t)), _stream->frequency());
        alSourceQueueBuffers(_source, 1, &buffer);
        _queued.push_back({buffer, start, got});
    }
}

// Start prepares everything but leaves the source silent, and Service plays it once the clock
// reaches _startAt. A delay of 22050 samples in a 44100 Hz clip is 0.5 seconds.
void Voice::PlayDelayed(const std::shared_ptr<AudioClip>& clip, std::int64_t delaySamples) {
    if (delaySamples <= 0 || !clip || clip->frequency() <= 0) {
        Play(clip);
        return;
    }
    Start(clip, false);
    if (!_wantPlaying) return;
    _delayed = true;
    _startAt = _module->clockSeconds() + static_cast<double>(delaySamples) / clip->frequency();
}

void Voice::Play(const std::shared_ptr<AudioClip>& clip) {
    Start(clip, true);
}

// The old buffers are released before the old stream and clip are let go. _wantPlaying stays false
// until the new sound is ready, so each early return leaves a silent voice. Apply comes before the
// play call so that the first samples already have the right gain and position.
void Voice::Start(const std::shared_ptr<AudioClip>& clip, bool now) {
    _delayed = false;
    if (!EnsureSource()) {
        _clip = clip;
        return;
    }
    ClearQueue();
    _stream.reset();
    _clip = clip;
    _paused = false;
    _streamEnded = false;
    _wantPlaying = false;
    if (!clip) return;
    if (clip->isStreaming()) {
        _stream = std::make_unique<ClipStream>(clip->filePath());
        if (!_stream->isOpen()) {
            log.Warning("{}: the sound file could not be opened to stream it", clip->filePath());
            _stream.reset();
            return;
        }
        FillStream();
    } else {
        unsigned buffer = _module->BufferFor(clip);
        if (!buffer) return;
        alSourcei(_source, AL_BUFFER, static_cast<ALint>(buffer));
    }
    _wantPlaying = true;
    Apply();
    if (now) alSourcePlay(_source);
}

void Voice::Stop() {
    _wantPlaying = false;
    _paused = false;
    _delayed = false;
    if (!_source) return;
    if (_kind == Kind::Pushed || _stream) {
        ClearQueue();
        if (_stream) {
            _stream->Seek(0);
            _streamEnded = false;
        }
    } else {
        alSourceStop(_source);
        alSourceRewind(_source);
    }
}

void Voice::Pause() {
    if (!isPlaying()) return;
    _paused = true;
    if (_delayed) {
        // While paused, _startAt holds the seconds still to wait instead of a clock time: due at
        // 10.0 and paused at 9.25, it becomes 0.75. Resuming at 20.0 turns it back into 20.75.
        _startAt = std::max(0.0, _startAt - _module->clockSeconds());
        return;
    }
    if (_source) alSourcePause(_source);
}

void Voice::Resume() {
    // A pushed voice need not have been paused: this is also how it starts. With nothing queued,
    // Queue starts the source later.
    if (_kind == Kind::Pushed) {
        _wantPlaying = true;
        _paused = false;
        if (_source && !_queued.empty() && SourceState() != AL_PLAYING) alSourcePlay(_source);
        return;
    }
    if (!_wantPlaying || !_paused) return;
    _paused = false;
    if (_delayed) {
        _startAt += _module->clockSeconds();
        return;
    }
    if (_source) alSourcePlay(_source);
}

bool Voice::isPlaying() const {
    if (!_wantPlaying || _paused || !_source) return false;
    if (_delayed) return true;
    // Streams and pushed samples count as playing until their end is reached (Service).
    if (_kind == Kind::Pushed || _stream) return true;
    return SourceState() == AL_PLAYING;
}

// For a stream, each piece's start frame turns the queue offset into a file position. With pieces
// of 11025 frames starting at 44100 and 55125, an offset of 15000 lies 3975 into the second, at
// frame 59100.
float Voice::time() const {
    if (!_source || !_clip || !_wantPlaying || _delayed) return 0;
    if (!_stream) {
        ALfloat seconds = 0;
        alGetSourcef(_source, AL_SEC_OFFSET, &seconds);
        return seconds;
    }
    // The offset runs over the whole queue; find the piece it falls in.
    ALint offset = 0;
    alGetSourcei(_source, AL_SAMPLE_OFFSET, &offset);
    std::int64_t frame = 0;
    std::int64_t left = offset;
    for (const Queued& q : _queued) {
        frame = q.startFrame + std::min(left, q.frames);
        if (left < q.frames) break;
        left -= q.frames;
    }
    // A looping piece can run past the end of the file: frame 22050 of a 20000-frame file is
    // really 2050.
    std::int64_t total = std::max<std::int64_t>(1, _stream->frames());
    return static_cast<float>(frame % total) / static_cast<float>(_stream->frequency());
}

void Voice::set_time(float seconds) {
    if (!_source || !_clip) return;
    seconds = std::clamp(seconds, 0.0f, _clip->length());
    if (!_stream) {
        alSourcef(_source, AL_SEC_OFFSET, seconds);
        return;
    }
    // The queued pieces belong to the old position, so they are discarded and read again. That
    // stops the source, hence the play or pause call afterwards.
    bool playing = _wantPlaying && !_paused;
    ClearQueue();
    _stream->Seek(static_cast<std::int64_t>(std::floor(seconds * static_cast<float>(_stream->frequency()))));
    _streamEnded = false;
    FillStream();
    if (playing)
        alSourcePlay(_source);
    else if (_paused)
        alSourcePause(_source);
}

void Voice::Queue(std::span<const std::int16_t> interleaved, int channels, int frequency) {
    if (_kind != Kind::Pushed || interleaved.empty() || channels < 1 || channels > 2 || frequency <= 0)
        return;
    if (!EnsureSource()) return;
    // Finished pieces are taken back first, so their buffers can be reused and a restart below
    // does not repeat them.
    ReclaimProcessed();
    unsigned buffer = TakeBuffer();
    alBufferData(buffer, FormatOf(channels), interleaved.data(),
                 static_cast<ALsizei>(interleaved.size() * sizeof(std::int16_t)), frequency);
    alSourceQueueBuffers(_source, 1, &buffer);
    _queued.push_back({buffer, 0, static_cast<std::int64_t>(interleaved.size()) / channels});
    _queuedFrequency = frequency;
    // A source that runs dry stops by itself, so new samples have to start it again.
    if (_wantPlaying && !_paused && SourceState() != AL_PLAYING) {
        Apply();
        alSourcePlay(_source);
    }
}

double Voice::queuedSeconds() const {
    if (!_source || _queued.empty()) return 0;
    std::int64_t frames = 0;
    for (const Queued& q : _queued) frames += q.frames;
    ALint offset = 0;
    alGetSourcei(_source, AL_SAMPLE_OFFSET, &offset);
    // A stopped source reports offset 0 although its queue has been played, so everything is
    // counted as heard. While playing, 48000 queued frames with 12000 heard leave 0.75 seconds at
    // 48000.
    if (SourceState() == AL_STOPPED) offset = static_cast<ALint>(frames);
    return static_cast<double>(std::max<std::int64_t>(0, frames - offset)) / _queuedFrequency;
}

void Voice::Apply() {
    if (!_source || !_module) return;
    const Settings& s = settings;
    float groupGain = s.group ? s.group->gain() : 1.0f;
    float groupPitch = s.group ? s.group->effectivePitch() : 1.0f;
    // The factors multiply: volume 0.5, scale 0.5 and group gain 2 give 0.5. Muting sets the gain
    // to zero while the sound runs on.
    float gain = s.mute ? 0.0f : std::max(0.0f, s.volume * volumeScale * groupGain);
    alSourcef(_source, AL_GAIN, std::min(gain, kMaxGain));
    alSourcef(_source, AL_PITCH, std::max(0.0f, s.pitch * groupPitch));
    // Streams loop inside ClipStream::Read instead; looping the source would repeat the queued
    // pieces and keep them from being marked as processed.
    alSourcei(_source, AL_LOOPING, (_kind == Kind::Clip && !_stream && s.loop) ? AL_TRUE : AL_FALSE);

    // Sources are placed relative to the listener; a 2D source sits on it.
    float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    Vector3 relative;
    if (blend > 0 && follow) {
        Vector3 offset = follow->position() - _module->_listenerPosition;
        // Turning by the negative angle brings the world offset into the listener's frame: for a
        // listener rotated 90 degrees, an offset of (0, 1) becomes (1, 0). A blend of 0.5 then
        // halves it, which also halves the distance.
        float radians = -_module->_listenerRotation * 3.14159265358979f / 180.0f;
        float c = std::cos(radians), sn = std::sin(radians);
        relative = Vector3{offset.x * c - offset.y * sn, offset.x * sn + offset.y * c, offset.z} * blend;
    }
    alSource3f(_source, AL_POSITION, relative.x, relative.y, relative.z);
    float minDistance = std::max(0.01f, s.minDistance);
    alSourcef(_source, AL_REFERENCE_DISTANCE, minDistance);
    alSourcef(_source, AL_MAX_DISTANCE, std::max(minDistance, s.maxDistance));
    alSourcef(_source, AL_ROLLOFF_FACTOR, blend > 0 ? 1.0f : 0.0f);
    // OpenAL Soft does not place stereo buffers by default, so a 3D source asks for it explicitly.
    alSourcei(_source, AL_SOURCE_SPATIALIZE_SOFT, blend > 0 ? AL_TRUE : AL_AUTO_SOFT);
}

void Voice::Service() {
    if (!_source) return;
    if (_kind == Kind::Pushed) {
        ReclaimProcessed();
        return;
    }
    if (_delayed) {
        // Once due, control falls through, so a delayed stream is also topped up in this call.
        if (!_wantPlaying || _paused || !_module || _module->clockSeconds() < _startAt) return;
        _delayed = false;
        Apply();
        alSourcePlay(_source);
    }
    if (!_stream || !_wantPlaying || _paused) return;
    // Reclaiming first makes room in the queue for FillStream. If the source has stopped, pieces
    // still queued mean it starved and is restarted, while an empty queue means the file is
    // finished.
    ReclaimProcessed();
    FillStream();
    if (SourceState() != AL_PLAYING) {
        if (!_queued.empty())
            alSourcePlay(_source);  // ran dry between frames
        else
            _wantPlaying = false;  // played to its end
    }
}

}  // namespace engine
