/*
 * Mutates two seed recordings and hands the results to the parser, from memory in one test and
 * through a file on disk in the other. Seeds supplies the starting texts for both, and each test
 * starts its Mutator from its own constant. The in-memory test also checks the round trip of
 * accepted texts, while the file test checks that a refusal comes with a reason.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/input/InputRecording.h"
#include "engine/input/KeyCode.h"
#include "support/Fuzz.h"

// The replay parser over mutated recordings: no crash, hang or sanitizer report; a text it
// refuses gets a reason naming the line, and one it takes writes out and reads back the same.

namespace engine {
namespace {

using morvella::testing::FuzzRounds;
using morvella::testing::Mutator;

// A recording with every kind of event, as --record writes it, and the file format's example.
std::vector<std::string> Seeds() {
    InputRecording recording;
    int frame = 1;
    // Walks the kinds by number up to and including FocusLost, so a kind numbered above it would
    // not reach the seed.
    for (int kind = 0; kind <= static_cast<int>(InputEventKind::FocusLost); ++kind) {
        InputEvent event;
        event.kind = static_cast<InputEventKind>(kind);
        const bool key = event.kind == InputEventKind::KeyDown || event.kind == InputEventKind::KeyUp;
        // Key events are written by key name, so they need a real key code; the others just take
        // their kind's number as the id.
        event.id = key ? static_cast<int>(KeyCode::Space) : kind;
        event.position = {270.5f + static_cast<float>(kind), 480.25f};
        recording.Add(frame, event);
        // Gives frames 1, 1, 2, 4, 4, 5, 7 and so on: shared frames, neighbours and gaps, but no
        // step back, which the parser refuses.
        frame += kind % 3;
    }
    return {
        recording.ToText(),
        "\xEF\xBB\xBFmorvella-input 1\n# frame event id x y\n1 mouse-down 0 270 480\n2 mouse-move 0 275.5 "
        "470\r\n\n3 mouse-up 0 275.5 470\n4 wheel 0 0 1\n9 touch-down 7 100 200\n20 key-down Space 0 0\n"};
}

TEST(ReplayFuzzTest, MutatedRecordingsAreRefusedWithALineOrReadBackTheSame) {
    const std::vector<std::string> seeds = Seeds();
    Mutator mutator(0x696e7075u);
    int refused = 0;
    for (int round = 0; round < FuzzRounds(20000); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string text = mutator.Text(seeds[mutator.Below(seeds.size())]);
        InputRecording read;
        std::string error;
        if (!InputRecording::TryParse(text, read, &error)) {
            ++refused;
            EXPECT_TRUE(error.starts_with("line ")) << error;
            EXPECT_TRUE(read.entries().empty());
            continue;
        }
        InputRecording again;
        ASSERT_TRUE(InputRecording::TryParse(read.ToText(), again, &error)) << error;
        // Compares entries and not the texts, since a mutated text may hold comments, blank lines
        // or number spellings that ToText does not reproduce.
        EXPECT_EQ(again.entries(), read.entries());
    }
    // If no text was refused, the checks on errors above would not have run at all.
    EXPECT_GT(refused, 0);
}

TEST(ReplayFuzzTest, MutatedRecordingFilesAreRefusedWithAReason) {
    // The process id keeps test processes running at the same time from writing to each other's
    // file.
    const auto file =
        std::filesystem::temp_directory_path() / ("morvella-replay-fuzz-" + std::to_string(::getpid()));
    const std::vector<std::string> seeds = Seeds();
    Mutator mutator(0x66696c65u);
    for (int round = 0; round < FuzzRounds(400); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before TryLoad opens it. Binary mode keeps the mutated bytes and line ends as
        // they are.
        std::ofstream(file, std::ios::binary) << mutator.Text(seeds[mutator.Below(seeds.size())]);
        InputRecording read;
        std::string error;
        if (!InputRecording::TryLoad(file, read, &error)) {
            EXPECT_FALSE(error.empty());
        }
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace engine
