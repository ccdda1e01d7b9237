#pragma once
// Writes small test-pattern videos with FFmpeg's own encoders (MPEG-4 pictures in Matroska, with an
// optional 16-bit sound track), so the video tests need no stored clips.

#include <cstdint>
#include <string>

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

inline int BandGrey(long index) {
    return static_cast<int>(16 + (index * 7) % 224);
}

}  // namespace morvella::tools
