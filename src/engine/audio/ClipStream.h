#pragma once
// Reads a streaming clip's file in pieces for one playing voice (libsndfile), wrapping
// around at the end when the voice loops. Private to the audio module.

#include <cstdint>
#include <string>
#include <vector>

struct sf_private_tag;

namespace engine {

class ClipStream {
public:
    explicit ClipStream(const std::string& path);
    ~ClipStream();
    ClipStream(const ClipStream&) = delete;
    ClipStream& operator=(const ClipStream&) = delete;

    bool isOpen() const { return _file != nullptr; }
    /// Fills up to `frames` sample frames into `out` (interleaved); wraps to the start when
    /// `loop`. Answers the frames read; 0 at the end.
    std::int64_t Read(std::vector<std::int16_t>& out, std::int64_t frames, bool loop);
    void Seek(std::int64_t frame);
    /// Frame the next Read starts at.
    std::int64_t position() const { return _position; }
    std::int64_t frames() const { return _frames; }
    int channels() const { return _channels; }
    int frequency() const { return _frequency; }

private:
    sf_private_tag* _file = nullptr;
    std::int64_t _frames = 0;
    std::int64_t _position = 0;
    int _channels = 1;
    int _frequency = 44100;
};

}  // namespace engine
