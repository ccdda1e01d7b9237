// morvella_videogen: writes a test-pattern video (MPEG-4 in Matroska, optional 440 Hz tone)
// with FFmpeg's own encoders, for the video tests and the game's sample clips.
//
//   morvella_videogen OUT.mkv [--size WxH] [--fps N] [--frames N] [--silent]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "videogen/TestVideoWriter.h"

// The output path must come first; options follow in any order, and a repeated one overrides the
// earlier value. Exit code 2 means bad usage, 1 a failed write.
int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help") {
        std::fputs("Usage: morvella_videogen OUT.mkv [--size WxH] [--fps N] [--frames N] [--silent]\n",
                   stderr);
        return argc < 2 ? 2 : 0;
    }
    morvella::tools::TestVideo video;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        // Steps the loop index past the value it returns, so the value is not parsed as an option.
        // Gives null when the option is the last argument.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--silent") {
            video.withSound = false;
        } else if (arg == "--size") {
            const char* v = next();
            // Both numbers must be read, so "640x360" passes while "640" yields one and is
            // refused.
            if (!v || std::sscanf(v, "%dx%d", &video.width, &video.height) != 2 || video.width <= 0 ||
                video.height <= 0) {
                std::fprintf(stderr, "morvella_videogen: --size takes WxH\n");
                return 2;
            }
        } else if (arg == "--fps" || arg == "--frames") {
            const char* v = next();
            // A missing value becomes 0, as does text without a leading number, so the single
            // check below catches these along with negatives.
            int n = v ? std::atoi(v) : 0;
            if (n <= 0) {
                std::fprintf(stderr, "morvella_videogen: %s takes a positive number\n", arg.c_str());
                return 2;
            }
            (arg == "--fps" ? video.framesPerSecond : video.frames) = n;
        } else {
            std::fprintf(stderr, "morvella_videogen: unknown option '%s'\n", arg.c_str());
            return 2;
        }
    }
    std::string error;
    if (!morvella::tools::WriteTestVideo(argv[1], video, error)) {
        std::fprintf(stderr, "morvella_videogen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
