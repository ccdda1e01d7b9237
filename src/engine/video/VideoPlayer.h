#pragma once
// Plays a video clip by name from the asset folder's videos/ ("Bumper" finds videos/Bumper.mp4,
// .webm, .mkv, .mov, .ogv or .avi). Prepare opens and decodes ahead on a worker thread;
// Play shows the frames on real (unscaled) time, so a video plays on while the game's time
// scale is near 0, and its sound plays through an audio stream routed to a mixer group.
// The frame shown is `texture()`, an image a sprite or UI image draws, and is copied into
// `targetTexture` when one is set (a render texture shown by a raw image or a camera's
// material); `currentFrame()` holds its RGBA pixels.
//
// Events (bindable in scene files like a button's click): prepareCompleted once prepared,
// started when playback begins, frameReady for each frame shown, loopPointReached at the
// end of the clip (each round when looping), errorReceived when the clip cannot be played.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/BoundEvent.h"
#include "engine/scene/Component.h"
#include "engine/video/VideoFrame.h"

namespace engine {

class AudioMixerGroup;
class AudioStream;
class RenderTexture;
class Texture2D;
class VideoDecoder;

class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    /// The clip's name under videos/; changing it stops the player.
    const std::string& clip() const { return _clip; }
    void set_clip(std::string name);
    bool isLooping() const { return _isLooping; }
    void set_isLooping(bool loop);
    /// When the decoder falls behind: true drops late frames to keep real time; false shows
    /// every frame and lets the video time wait for it.
    bool skipOnDrop() const { return _skipOnDrop; }
    void set_skipOnDrop(bool skip) { _skipOnDrop = skip; }
    /// Linear volume of the clip's sound, clamped to [0, 1].
    float audioVolume() const { return _audioVolume; }
    void set_audioVolume(float volume);
    const std::shared_ptr<AudioMixerGroup>& audioOutput() const { return _audioOutput; }
    void set_audioOutput(std::shared_ptr<AudioMixerGroup> group);

    /// When set (tests, fixed-step replays), players wait for their decoder to deliver what
    /// a frame needs, so what is shown depends on frame times alone. Off by default: the
    /// frame loop never waits, and frames not decoded in time come later (or are dropped).
    static bool waitForDecoding();
    static void set_waitForDecoding(bool wait);

    /// Starts opening and decoding ahead; prepareCompleted follows in a later frame.
    void Prepare();
    /// Plays from where it is (from the start once ended), preparing first if need be.
    void Play();
    void Pause();
    /// Stops, frees the decoder and forgets the frame shown.
    void Stop();
    bool isPrepared() const { return _prepared; }
    bool isPlaying() const { return _playing && !_paused; }
    bool isPaused() const { return _playing && _paused; }

    /// Seconds into the clip.
    double time() const { return _clock; }
    /// Index of the frame shown, -1 for none.
    long frame() const { return _frame.index; }
    /// Once prepared: the clip's shape.
    long frameCount() const { return _frameCount; }
    double frameRate() const { return _frameRate; }
    double length() const { return _length; }
    int width() const { return _frame.width; }
    int height() const { return _frame.height; }
    /// The frame shown (empty before the first).
    const VideoFrame& currentFrame() const { return _frame; }
    /// The frame shown as an image (nullptr before the first); updated in place frame by frame.
    const std::shared_ptr<Texture2D>& texture() const { return _picture; }
    /// When set, each new frame is also drawn over the whole of this render texture.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return _targetTexture; }
    void set_targetTexture(std::shared_ptr<RenderTexture> target);

    BoundEvent& prepareCompleted() { return _prepareCompleted; }
    BoundEvent& started() { return _started; }
    BoundEvent& frameReady() { return _frameReady; }
    BoundEvent& loopPointReached() { return _loopPointReached; }
    BoundEvent& errorReceived() { return _errorReceived; }

    void Reflect(Reflector& r) override;

protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Release();
    void Fail(const std::string& message);
    void Begin();
    void Advance(double seconds);
    void Present(double dueTime);
    void FeedAudio();
    void ShowPicture();
    bool Peek(bool& isEnd, double& time);

    std::string _clip;
    bool _isLooping = false;
    bool _skipOnDrop = true;
    float _audioVolume = 1;
    std::shared_ptr<AudioMixerGroup> _audioOutput;
    std::shared_ptr<RenderTexture> _targetTexture;
    BoundEvent _prepareCompleted;
    BoundEvent _started;
    BoundEvent _frameReady;
    BoundEvent _loopPointReached;
    BoundEvent _errorReceived;

    std::unique_ptr<VideoDecoder> _decoder;
    std::unique_ptr<AudioStream> _audio;
    bool _prepared = false;
    bool _playRequested = false;
    bool _playing = false;
    bool _paused = false;
    bool _ended = false;
    double _clock = 0;
    double _frameRate = 0;
    double _length = 0;
    long _frameCount = 0;
    VideoFrame _frame;
    std::shared_ptr<Texture2D> _picture;
    std::vector<Color32> _pixels32;
};

}  // namespace engine
