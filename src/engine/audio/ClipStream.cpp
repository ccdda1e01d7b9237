/*
 * Decodes a sound file piece by piece to 16-bit samples, tracking the frame where the next read
 * begins.
 */
#include "engine/audio/ClipStream.h"

#include <sndfile.h>

namespace engine {

ClipStream::ClipStream(const std::string& path) {
    SF_INFO info{};
    _file = sf_open(path.c_str(), SFM_READ, &info);
    if (!_file) return;
    _frames = info.frames;
    _channels = info.channels;
    _frequency = info.samplerate;
}

ClipStream::~ClipStream() {
    if (_file) sf_close(_file);
}

// A short file can wrap several times in one call: 250 looped frames from a 100-frame file read as
// 100, 100 and 50, leaving the position at 50. Each successful read clears wrapped to permit this.
std::int64_t ClipStream::Read(std::vector<std::int16_t>& out, std::int64_t frames, bool loop) {
    out.resize(static_cast<size_t>(frames * _channels));
    if (!_file) return 0;
    std::int64_t filled = 0;
    bool wrapped = false;
    while (filled < frames) {
        sf_count_t got = sf_readf_short(_file, out.data() + filled * _channels, frames - filled);
        if (got > 0) {
            filled += got;
            _position += got;
            wrapped = false;
            continue;
        }
        // At the end: go round once more when looping (a second empty read means no samples at all).
        if (!loop || wrapped) break;
        Seek(0);
        wrapped = true;
    }
    out.resize(static_cast<size_t>(filled * _channels));
    return filled;
}

void ClipStream::Seek(std::int64_t frame) {
    if (!_file) return;
    sf_count_t at = sf_seek(_file, frame, SEEK_SET);
    // A failed seek reports -1, which is recorded as 0.
    _position = at < 0 ? 0 : at;
}

}  // namespace engine
