/*
 * Shows decoded pictures when a playback clock reaches their times. Update first waits for the
 * decoder to be Ready with an item queued; after that it moves sound to the audio stream on each
 * call and, while playing, has Advance add the elapsed time and take the items that are due. A
 * Play made before preparation ends is remembered in _playRequested and carried out by Update.
 * Event handlers may stop or restart the player in the middle of these steps, so the decoder and
 * flags are tested again after such calls. Release puts playback back to its initial state, and
 * playing again then needs a new decoder.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Asset.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/video/VideoDecoder.h"

namespace engine {
namespace {

const Logger log{"video"};

// Shared by all players, not a setting of one.
bool g_waitForDecoding = false;
// A decoder that does not deliver within this is left to catch up.
constexpr double kDecodingWaitSeconds = 5.0;

// "Bumper" -> videos/Bumper with the first extension found; names stay inside videos/.
std::string ResolveClip(const std::string& name) {
    namespace fs = std::filesystem;
    fs::path relative(name);
    // An absolute path would replace "videos" when joined with `/`, so it is refused here. An
    // empty result means not found.
    if (name.empty() || relative.is_absolute()) return {};
    // Whole path parts are compared: "a/../b" is refused, while "a..b" passes.
    for (const fs::path& part : relative)
        if (part == "..") return {};
    std::string base = Assets::FullPath((fs::path("videos") / relative).string());
    std::error_code ec;
    if (fs::is_regular_file(base, ec)) return base;
    // The extension is appended, not substituted, so "intro.v2" looks for "intro.v2.mp4". With
    // both an .mp4 and a .webm present, the .mp4 wins.
    for (const char* extension : {".mp4", ".webm", ".mkv", ".mov", ".ogv", ".avi"})
        if (fs::is_regular_file(base + extension, ec)) return base + extension;
    return {};
}

}  // namespace

MV_REGISTER_COMPONENT(VideoPlayer);

bool VideoPlayer::waitForDecoding() {
    return g_waitForDecoding;
}

void VideoPlayer::set_waitForDecoding(bool wait) {
    g_waitForDecoding = wait;
}

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Reflect(Reflector& r) {
    r("_clip", _clip)("_isLooping", _isLooping)("_skipOnDrop", _skipOnDrop)("_audioVolume", _audioVolume)(
        "_audioOutput", _audioOutput)("_targetTexture", _targetTexture)(
        "_prepareCompleted", _prepareCompleted)("_started", _started)("_frameReady", _frameReady)(
        "_loopPointReached", _loopPointReached)("_errorReceived", _errorReceived);
    // Reading writes the field directly, past the setter's clamp, so a stored 1.5 becomes 1 here.
    if (r.reading()) _audioVolume = std::clamp(_audioVolume, 0.0f, 1.0f);
}

void VideoPlayer::set_clip(std::string name) {
    if (name == _clip) return;
    Stop();
    _clip = std::move(name);
}

void VideoPlayer::set_isLooping(bool loop) {
    _isLooping = loop;
    if (_decoder) _decoder->set_loop(loop);
}

void VideoPlayer::set_audioVolume(float volume) {
    _audioVolume = std::clamp(volume, 0.0f, 1.0f);
    if (_audio) _audio->set_volume(_audioVolume);
}

void VideoPlayer::set_audioOutput(std::shared_ptr<AudioMixerGroup> group) {
    _audioOutput = std::move(group);
    if (_audio) _audio->set_outputAudioMixerGroup(_audioOutput);
}

void VideoPlayer::set_targetTexture(std::shared_ptr<RenderTexture> target) {
    _targetTexture = std::move(target);
    // Draws the current picture at once, so a paused video appears in a new target without waiting
    // for another frame.
    if (_targetTexture && _picture && !_frame.empty()) Graphics::Blit(*_picture, _targetTexture.get());
}

void VideoPlayer::Prepare() {
    if (_decoder) return;
    std::string path = ResolveClip(_clip);
    if (path.empty()) {
        Fail("no such clip in " + Assets::FullPath("videos"));
        return;
    }
    _decoder = std::make_unique<VideoDecoder>(path, _isLooping);
}

void VideoPlayer::Play() {
    if (_playing && _paused) {
        _paused = false;
        if (_audio) _audio->Play();
        return;
    }
    if (_playing) return;
    // Prepare does nothing while a decoder exists, so the finished one must go first. Release also
    // clears _playRequested, which is why that is set afterwards.
    if (_ended) Release();  // from the top again
    _playRequested = true;
    if (!_decoder)
        Prepare();
    else if (_prepared)
        Begin();
}

void VideoPlayer::Pause() {
    // Acts only on running playback; a Play still waiting for preparation is not held back.
    if (!_playing || _paused) return;
    _paused = true;
    if (_audio) _audio->Pause();
}

void VideoPlayer::Stop() {
    Release();
}

void VideoPlayer::Release() {
    _decoder.reset();
    _audio.reset();
    _prepared = _playRequested = _playing = _paused = _ended = false;
    _clock = 0;
    // The serial outlives the reset: if the last frame had 57, the next one shown gets 58, and a
    // renderer comparing serials sees the change.
    std::uint64_t serial = _frame.serial;
    _frame = VideoFrame{};
    _frame.serial = serial;
    _picture.reset();
}

void VideoPlayer::Fail(const std::string& message) {
    log.Warning("video '{}': {}", _clip, message);
    // Releasing before the event lets a handler start another clip without having it torn down on
    // return.
    Release();
    _errorReceived.Invoke();
}

void VideoPlayer::Begin() {
    _playRequested = false;
    _playing = true;
    _paused = false;
    _ended = false;
    _clock = 0;
    if (_audio) _audio->Play();
    _started.Invoke();
    if (_decoder && _playing) Advance(0);  // the first frame shows at once
}

void VideoPlayer::Update() {
    if (!_decoder) return;
    if (!_prepared) {
        if (g_waitForDecoding) _decoder->WaitFor(1, kDecodingWaitSeconds);
        switch (_decoder->state()) {
            case VideoDecoder::State::Opening:
                return;
            case VideoDecoder::State::Failed:
                Fail(_decoder->error());
                return;
            case VideoDecoder::State::Ready:
                break;
        }
        bool isEnd = false;
        double time = 0;
        if (!Peek(isEnd, time)) return;  // decoding the first frame
        const VideoDecoder::Info& info = _decoder->info();
        // Set before the event, so a handler calling Play reaches Begin directly. Begin clears
        // _playRequested, which keeps the check below from beginning twice.
        _prepared = true;
        _frameRate = info.frameRate;
        _length = info.length;
        _frameCount = info.frameCount;
        if (info.hasAudio) {
            _audio = std::make_unique<AudioStream>(info.audioChannels, info.audioFrequency);
            _audio->set_volume(_audioVolume);
            _audio->set_outputAudioMixerGroup(_audioOutput);
        }
        FeedAudio();
        _prepareCompleted.Invoke();
        if (_decoder && _prepared && _playRequested) Begin();
        return;
    }
    // Runs while paused too; only the clock stands still.
    FeedAudio();
    if (isPlaying()) Advance(Time::unscaledDeltaTime());
}

void VideoPlayer::FeedAudio() {
    if (!_decoder || !_audio) return;
    std::vector<std::int16_t> samples = _decoder->TakeAudio();
    if (!samples.empty()) _audio->Queue(samples);
}

void VideoPlayer::Advance(double seconds) {
    _clock += seconds;
    while (_decoder && isPlaying()) {
        bool isEnd = false;
        double time = 0;
        if (!Peek(isEnd, time)) {
            // The decoder is behind. Without dropping, the video's time waits for the next frame.
            if (!_skipOnDrop) {
                // At 25 frames a second with the frame at 2.00 shown, a clock of 2.10 is held at
                // 2.04 until the next picture arrives.
                double next = _frame.index >= 0 ? _frame.time + 1.0 / std::max(1.0, _frameRate) : 0.0;
                _clock = std::min(_clock, next);
            }
            return;
        }
        if (time > _clock) return;
        if (isEnd) {
            _decoder->Pop();
            if (!_isLooping) {
                _playing = false;
                _ended = true;
            } else {
                // Carries the overshoot into the next round: a clip ending at 10.00 with the clock
                // at 10.02 resumes at 0.02.
                _clock = std::max(0.0, _clock - time);
            }
            _loopPointReached.Invoke();
            continue;
        }
        // Two items are needed to decide on a drop. A queued end mark also ends the wait, so the
        // last picture does not stall.
        if (g_waitForDecoding) _decoder->WaitFor(2, kDecodingWaitSeconds);
        // With the clock at 0.09 and pictures at 0.00, 0.04, 0.08 and 0.12, the first two are
        // dropped and 0.08 is shown.
        if (_skipOnDrop && _decoder->NextPictureDue(_clock)) {
            _decoder->Recycle(_decoder->Pop().pixels);
            continue;
        }
        Present(time);
    }
}

bool VideoPlayer::Peek(bool& isEnd, double& time) {
    if (_decoder->Peek(isEnd, time)) return true;
    return g_waitForDecoding && _decoder->WaitFor(1, kDecodingWaitSeconds) && _decoder->Peek(isEnd, time);
}

void VideoPlayer::Present(double dueTime) {
    VideoDecoder::Item item = _decoder->Pop();
    // The outgoing buffer returns to the decoder before the new one is moved in, so pixels are not
    // copied here.
    _decoder->Recycle(std::move(_frame.pixels));
    _frame.pixels = std::move(item.pixels);
    _frame.width = _decoder->info().width;
    _frame.height = _decoder->info().height;
    _frame.index = item.index;
    _frame.time = dueTime;
    ++_frame.serial;
    ShowPicture();
    _frameReady.Invoke();
}

void VideoPlayer::ShowPicture() {
    // The texture is replaced only when the size changes; otherwise holders of the shared pointer
    // see the new picture in place.
    if (!_picture || _picture->width() != _frame.width || _picture->height() != _frame.height)
        _picture = std::make_shared<Texture2D>(_frame.width, _frame.height);
    static_assert(sizeof(Color32) == 4, "RGBA pixels copy straight into Color32");
    _pixels32.resize(_frame.pixels.size() / 4);
    std::memcpy(_pixels32.data(), _frame.pixels.data(), _pixels32.size() * 4);
    _picture->SetPixels32(_pixels32);
    if (_targetTexture) Graphics::Blit(*_picture, _targetTexture.get());
}

void VideoPlayer::OnDisable() {
    // Playback does not resume on enabling again: the decoder, position and any pending Play are
    // gone.
    Stop();
}

void VideoPlayer::OnDestroy() {
    Release();
}

}  // namespace engine
