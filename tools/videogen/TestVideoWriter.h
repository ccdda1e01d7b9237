#pragma once
// Writes small videos with FFmpeg's own encoders (MPEG-4 pictures in Matroska, with an optional
// 16-bit sound track): test patterns, so the video tests need no stored clips, and any pictures
// a caller draws (the bumper movies).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace morvella::tools {

struct TestVideo {
    int width = 64;
    int height = 48;
    int framesPerSecond = 25;
    int frames = 30;
    /// A 440 Hz mono tone at 24000 Hz when set.
    bool withSound = true;
};

/// Each picture: the left half red, the right half blue, and a bottom band whose grey level
/// is BandGrey(frame index). Answers false (with the FFmpeg error in `error`) on failure.
bool WriteTestVideo(const std::string& path, const TestVideo& video, std::string& error);

/// Draws picture `index` into `rgba` (width * height * 4 bytes, top row first); false stops the
/// video with an error.
using PictureSource = std::function<bool(int index, std::vector<std::uint8_t>& rgba)>;

/// A video of `video.frames` pictures from `source`; `qscale` is the MPEG-4 quantiser (2 finest,
/// 31 coarsest). Answers false (with the reason in `error`) on failure.
bool WriteVideo(const std::string& path, const TestVideo& video, int qscale, const PictureSource& source,
                std::string& error);

inline int BandGrey(long index) {
    return static_cast<int>(16 + (index * 7) % 224);
}

}  // namespace morvella::tools
