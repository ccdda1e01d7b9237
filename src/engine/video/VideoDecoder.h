#pragma once
// Demuxes and decodes one video file on a worker thread (FFmpeg): pictures converted to RGBA
// and the sound to 16-bit samples, handed to the main thread through a bounded queue. When
// the file ends it queues an end mark and, while looping is on, starts again from the top.
// Private to the video module.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class VideoDecoder {
public:
    struct Info {
        int width = 0;
        int height = 0;
        double frameRate = 0;
        /// Seconds.
        double length = 0;
        long frameCount = 0;
        bool hasAudio = false;
        int audioChannels = 0;
        int audioFrequency = 0;
    };
    enum class State { Opening, Ready, Failed };
    struct Item {
        bool isEnd = false;
        /// A picture's time in the clip; for the end mark, the clip's end.
        double time = 0;
        long index = 0;
        std::vector<std::uint8_t> pixels;
    };

    /// Pictures decoded ahead of the one shown.
    static constexpr size_t kQueuedPictures = 6;

    VideoDecoder(std::string path, bool loop);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    State state() const { return _state.load(); }
    /// Why opening failed.
    std::string error() const;
    /// Valid once Ready.
    const Info& info() const { return _info; }
    void set_loop(bool loop);

    /// The next item without taking it: false when none is queued yet.
    bool Peek(bool& isEnd, double& time) const;
    /// Whether a second item is queued behind the first and is a picture due by `time`.
    bool NextPictureDue(double time) const;
    Item Pop();
    /// Waits (at most `timeoutSeconds`) until `count` items are queued, the end mark is, or
    /// opening failed. Answers whether the wait was met.
    bool WaitFor(size_t count, double timeoutSeconds);
    /// Gives a shown picture's memory back for reuse.
    void Recycle(std::vector<std::uint8_t> pixels);
    /// Sound decoded so far, interleaved.
    std::vector<std::int16_t> TakeAudio();

private:
    struct Codec;
    void Run();
    bool Open(Codec& codec);
    void Decode(Codec& codec);
    bool PushPicture(Item item);
    void PushAudio(const std::int16_t* samples, size_t count);
    size_t AudioLimit() const;
    bool Wait(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready);

    std::string _path;
    std::atomic<State> _state{State::Opening};
    bool _endQueued = false;
    std::string _error;
    Info _info;
    std::atomic<bool> _loop;
    std::atomic<bool> _stop{false};

    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<Item> _items;
    std::vector<std::vector<std::uint8_t>> _spare;
    std::vector<std::int16_t> _audio;
    std::thread _thread;
};

}  // namespace engine
