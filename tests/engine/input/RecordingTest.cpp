/*
 * Checks the text form of input recordings and their replay through the engine. The parser tests
 * feed TryParse good and broken texts and compare entries or error messages. The replay test
 * records a session in one harness, loads the file, plays it into a second harness and expects the
 * same description of every frame. Session serves both runs, injecting events in the first and
 * leaving them to the recording in the second.
 */
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "InputTestSupport.h"

namespace engine::testing {
namespace {

TEST(InputRecordingTest, TextRoundTripsAndBadLinesAreNamed) {
    InputRecording recording;
    recording.Add(1, {InputEventKind::MouseDown, 0, {270, 480.5f}});
    // This id does not fit in 32 bits, and 0.1f has no exact binary value, so the text must keep
    // wide ids and enough digits to read back equal.
    recording.Add(3, {InputEventKind::TouchMove, 123456789012, {0.1f, 2}});
    recording.Add(3, {InputEventKind::KeyDown, static_cast<int>(KeyCode::Space), {}});
    recording.Add(2, {InputEventKind::MouseWheel, 0, {0, -1}});  // taken as frame 3
    InputRecording read;
    std::string error;
    ASSERT_TRUE(InputRecording::TryParse(recording.ToText(), read, &error)) << error;
    EXPECT_EQ(read.entries(), recording.entries());
    EXPECT_EQ(read.lastFrame(), 3);

    const std::pair<const char*, const char*> bad[] = {
        {"", "line 1: the file is empty"},
        {"morvella-input 2\n", "line 1: version 2"},
        {"morvella-input 1\n# c\n\n4 mouse-down 0 1\n", "line 4: expected: frame event id x y"},
        {"morvella-input 1\n0 mouse-down 0 1 1\n", "line 2: the frame"},
        {"morvella-input 1\n5 mouse-down 0 1 1\n4 mouse-up 0 1 1\n", "line 3: frames must not go back"},
        {"morvella-input 1\n1 jump 0 1 1\n", "line 2: unknown event 'jump'"},
        {"morvella-input 1\n1 key-down Hyper 0 0\n", "line 2: unknown key 'Hyper'"},
        {"morvella-input 1\n1 touch-down x 0 0\n", "line 2: the id"},
        {"morvella-input 1\n1 touch-down 1 0 y\n", "line 2: x and y"},
        {"morvella-input 1\n\n1 touch-down 1 nan 0\n", "line 3: x and y must be finite"},
        {"morvella-input 1\n1 touch-down 1 0 -inf\n", "line 2: x and y must be finite"},
        {"morvella-input 1\n1 mouse-move 0 infinity 0\n", "line 2: x and y must be finite"},
        {"morvella-input 1\n1 mouse-move 0 1e39 0\n", "line 2: x and y"},
        {"morvella-input 1\n99999999999 mouse-move 0 1 1\n", "line 2: the frame"},
        // Only the file's very start may hold a byte-order mark.
        {"morvella-input 1\n\xEF\xBB\xBF"
         "1 mouse-move 0 1 1\n",
         "line 2: the frame"},
        {"\xEF\xBB\xBF\xEF\xBB\xBFmorvella-input 1\n", "line 1: expected \"morvella-input 1\""},
    };
    for (auto [text, expected] : bad) {
        EXPECT_FALSE(InputRecording::TryParse(text, read, &error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        // On the first pass, read still holds the four entries parsed above, so this shows that a
        // refused text empties the output instead of leaving old entries in it.
        EXPECT_TRUE(read.entries().empty());
    }
}

TEST(InputRecordingTest, AByteOrderMarkBeforeTheHeaderIsSkipped) {
    // The second text also has a comment ahead of the header and CRLF line ends, and both must be
    // accepted after the mark.
    for (std::string_view text :
         {"\xEF\xBB\xBFmorvella-input 1\n3 wheel 0 0 1\n",
          "\xEF\xBB\xBF# saved by an editor\r\nmorvella-input 1\r\n3 wheel 0 0 1\r\n"}) {
        InputRecording read;
        std::string error;
        ASSERT_TRUE(InputRecording::TryParse(text, read, &error)) << error;
        ASSERT_EQ(read.entries().size(), 1u);
        EXPECT_EQ(read.entries()[0].frame, 3);
        EXPECT_EQ(read.entries()[0].event.kind, InputEventKind::MouseWheel);
    }
}

TEST(InputRecordingTest, ControlBytesInTheEchoedTextAreShownEscaped) {
    using namespace std::string_literals;
    // The s suffix keeps the whole literal, zero bytes included; a plain C string would end at the
    // first one. The second text is split in two because a hex escape takes in every hex digit
    // after it, so "\x001" would be a single character.
    const std::pair<std::string, std::string> cases[] = {
        {"morvella-input\0 1\n"s, "line 1: expected \"morvella-input 1\", not \"morvella-input\\x00 1\""},
        {"morvella-input \x00"
         "1\n"s,
         "line 1: version \\x001 is not known"},
        {"morvella-input 1\n1 jump\x1B[2J 0 1 1\n"s, "line 2: unknown event 'jump\\x1B[2J'"},
        {"morvella-input 1\n1 key-down Sp\0ce 0 0\n"s, "line 2: unknown key 'Sp\\x00ce'"},
    };
    for (const auto& [text, expected] : cases) {
        InputRecording read;
        std::string error;
        EXPECT_FALSE(InputRecording::TryParse(text, read, &error));
        EXPECT_EQ(error, expected);
        // A raw zero byte would cut the message short wherever it is handled as a C string.
        EXPECT_EQ(error.find('\0'), std::string::npos);
    }
}

/// Plays a short session and notes each frame's touches and buttons.
std::vector<std::string> Session(morvella::testing::Harness& harness, bool inject) {
    std::vector<std::string> frames;
    // Events fall on frames 2 to 7, one on each. Frame 1 shows the idle state and frame 8 what
    // remains after the last event. Both runs must take the same number of steps for their lists
    // to match.
    for (int frame = 1; frame <= 8; ++frame) {
        if (inject) {
            if (frame == 2) harness.MouseButton(0, true, {10, 10});
            if (frame == 3) harness.MouseMove({20, 15});
            if (frame == 4) harness.Key(KeyCode::LeftControl, true);
            if (frame == 5) harness.MouseMove({30, 20});
            if (frame == 6) harness.MouseButton(0, false, {30, 20});
            if (frame == 7) harness.Touch(77, TouchPhase::Began, {1, 2});
        }
        harness.Step(1);
        frames.push_back(DescribeTouches() + fmt::format(" / {}{}", Input::GetMouseButton(0),
                                                         Input::GetKey(KeyCode::LeftControl)));
    }
    return frames;
}

TEST(InputRecordingTest, ReplayingARecordingGivesTheSameFrames) {
    auto file = std::filesystem::path(::testing::TempDir()) / "session.input";
    std::vector<std::string> live;
    {
        morvella::testing::Harness harness;
        InputRecording::StartRecording(file);
        live = Session(harness, true);
    }  // the engine's shutdown writes the file
    InputRecording recording;
    std::string error;
    ASSERT_TRUE(InputRecording::TryLoad(file, recording, &error)) << error;
    // One entry for each of the six injected events. The fingers are made from the mouse again
    // during replay, so recording them as well would play them twice.
    EXPECT_EQ(recording.entries().size(), 6u) << "raw events only, not the fingers the mouse played";

    morvella::testing::Harness harness;
    InputRecording::StartReplay(recording);
    EXPECT_TRUE(InputRecording::isReplaying());
    // With inject false the session queues nothing, so whatever touches and buttons it sees come
    // from the recording.
    EXPECT_EQ(Session(harness, false), live);
    // The last event was injected on frame 7, so after eight steps the replay has run out and
    // ended by itself.
    EXPECT_FALSE(InputRecording::isReplaying());
}

TEST(InputRecordingTest, AMissingFileSaysSo) {
    InputRecording recording;
    std::string error;
    EXPECT_FALSE(InputRecording::TryLoad("/nonexistent/session.input", recording, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine::testing
