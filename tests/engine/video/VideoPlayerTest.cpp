// The video player on generated clips: prepare, real-time play under a near-zero time scale,
// frames in the texture, the end and loop events, sound through a mixer group, bad clips.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Asset.h"
#include "engine/scene/SceneObject.h"
#include "engine/video/Video.h"
#include "support/Harness.h"
#include "videogen/TestVideoWriter.h"

namespace morvella::testing {
namespace {

using engine::VideoPlayer;
using tools::BandGrey;
using tools::TestVideo;
using tools::WriteTestVideo;

// An asset folder of its own, with videos/Bumper.mkv (and the test mixer), removed afterwards.
class VideoTest : public ::testing::Test {
protected:
    // Decoding is waited for, so the frame shown at a step does not depend on how fast the machine
    // decodes. The process id and test name keep tests that run side by side out of each other's
    // folders.
    void SetUp() override {
        VideoPlayer::set_waitForDecoding(true);
        folder = std::filesystem::temp_directory_path() /
                 ("morvella-video-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder / "videos");
        std::filesystem::create_directories(folder / "audio");
        // The harness reads assets from this folder alone, so the mixer has to be copied in.
        std::filesystem::copy_file(std::filesystem::path(MORVELLA_TEST_ASSETS) / "audio/TestMixer.json",
                                   folder / "audio/TestMixer.json");
    }
    // The time scale and the decoding flag are global and would leak into the next test. The
    // harness goes before the folder, so nothing is still using the clips when they are deleted.
    void TearDown() override {
        if (harness) engine::Time::set_timeScale(1);
        harness.reset();
        VideoPlayer::set_waitForDecoding(false);
        std::filesystem::remove_all(folder);
    }

    // A file written as "Bumper.mkv" is later asked for as "Bumper", without folder or ending. The
    // default video has 30 frames of 64 x 48 at 25 per second, with sound.
    void Write(const std::string& name, const TestVideo& video = {}) {
        std::string error;
        ASSERT_TRUE(WriteTestVideo((folder / "videos" / name).string(), video, error)) << error;
    }
    // Loopback output lets a test pull the mixed sound with Render instead of hearing it from a
    // device.
    void Start() {
        HarnessOptions options;
        options.assetFolder = folder.string();
        harness = std::make_unique<Harness>(options);
        audio = static_cast<engine::AudioModule*>(harness->engine().AddOwnedModule(
            std::make_unique<engine::AudioModule>(engine::AudioModule::Output::Loopback)));
    }
    // Only sets the clip and the listeners; the caller decides when to prepare or play. All
    // players of a test write to the same two lists.
    VideoPlayer* Player(const std::string& clip) {
        auto* player = engine::SceneObject::Create("Video")->AddComponent<VideoPlayer>();
        player->set_clip(clip);
        player->prepareCompleted().AddListener([this] { events.push_back("prepared"); });
        player->started().AddListener([this] { events.push_back("started"); });
        player->loopPointReached().AddListener([this] { events.push_back("end"); });
        player->errorReceived().AddListener([this] { events.push_back("error"); });
        // Stores the number the player reports at that moment, so skipped or repeated frames show
        // up in the list.
        player->frameReady().AddListener([this, player] { frames.push_back(player->frame()); });
        return player;
    }
    int Count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    std::filesystem::path folder;
    // Empty until Start.
    std::unique_ptr<Harness> harness;
    // Owned by the engine inside the harness, so it must not be used once the harness is gone.
    engine::AudioModule* audio = nullptr;
    std::vector<std::string> events;
    std::vector<long> frames;
};

// With the default tolerance, an expected 220 accepts 196 to 244.
bool Near(int value, int expected, int tolerance = 24) {
    return std::abs(value - expected) <= tolerance;
}

TEST_F(VideoTest, PlaysToItsEndOnRealTimeWhileGameTimeAlmostStands) {
    Write("Bumper.mkv");
    Start();
    // Even 600 steps would add up to about 1e-7 s of game time, far less than the 0.04 s of one
    // frame, so a player on game time would never move on.
    engine::Time::set_timeScale(1e-8f);
    VideoPlayer* player = Player("Bumper");
    // Without this a late frame could be left out, and the list of all 30 frames below would not
    // be certain.
    player->set_skipOnDrop(false);
    player->Prepare();
    ASSERT_TRUE(harness->StepUntil([&] { return player->isPrepared(); }));
    EXPECT_EQ(events, std::vector<std::string>{"prepared"});
    EXPECT_EQ(player->frameCount(), 30);
    EXPECT_NEAR(player->frameRate(), 25, 1e-6);
    EXPECT_TRUE(player->currentFrame().empty()) << "nothing is shown before Play";
    EXPECT_FALSE(player->texture());
    auto target = std::make_shared<engine::RenderTexture>(32, 24);
    player->set_targetTexture(target);

    // Each frame shown carries its own picture.
    int wrongPictures = 0;
    player->frameReady().AddListener([&] {
        const engine::VideoFrame& t = player->currentFrame();
        // Pixels are packed with red in the top byte, then green at shift 16 and blue at shift 8.
        auto channel = [&](int x, int y, int shift) {
            return static_cast<int>((t.PixelAt(x, y) >> shift) & 0xff);
        };
        bool red = Near(channel(8, 8, 24), 220) && Near(channel(8, 8, 8), 40);
        bool blue = Near(channel(56, 8, 8), 220) && Near(channel(56, 8, 24), 40);
        // The grey of the band depends on the frame index, so a picture shown under the wrong
        // number is noticed.
        bool band = Near(channel(32, 44, 16), BandGrey(t.index), 12);
        if (!red || !blue || !band || t.width != 64 || t.height != 48) ++wrongPictures;
    });
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    int steps = 0;
    // The limit of 600 steps ends the loop if the end event never comes.
    while (Count("end") == 0 && steps < 600) {
        harness->Step();
        ++steps;
    }
    // 30 frames at 25 per second last 1.2 s, and 1.2 times 60 is 72 steps.
    EXPECT_EQ(steps, 72) << "1.2 s of 1/60 s frames, however little game time passed";
    EXPECT_EQ(events, (std::vector<std::string>{"prepared", "started", "end"}));
    std::vector<long> expected(30);
    for (long i = 0; i < 30; ++i) expected[static_cast<size_t>(i)] = i;
    EXPECT_EQ(frames, expected) << "every frame once, in order";
    EXPECT_EQ(wrongPictures, 0);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->frame(), 29) << "the last frame stays shown";

    // The same picture as an image, and drawn into the render texture.
    auto isRed = [](engine::Color32 c) { return Near(c.r, 220) && Near(c.g, 40) && Near(c.b, 40); };
    auto isBlue = [](engine::Color32 c) { return Near(c.r, 40) && Near(c.g, 40) && Near(c.b, 220); };
    ASSERT_TRUE(player->texture());
    EXPECT_TRUE(isRed(player->texture()->GetPixel32(8, 8)));
    EXPECT_TRUE(isBlue(player->texture()->GetPixel32(56, 8)));
    std::shared_ptr<engine::Texture2D> drawn = target->ToTexture2D();
    ASSERT_TRUE(drawn);
    // The target is half the clip's size, so (8, 8) is found at (4, 4) and (56, 8) at (28, 4).
    EXPECT_TRUE(isRed(drawn->GetPixel32(4, 4)));
    EXPECT_TRUE(isBlue(drawn->GetPixel32(28, 4)));
}

TEST_F(VideoTest, EveryColumnOfAnOddWidthPictureIsConverted) {
    // None of these is a multiple of 16: 12, 10 and 4 columns remain after the whole sixteens. A
    // conversion that worked only in such blocks would leave the columns checked below untouched.
    const int widths[] = {60, 90, 180};
    for (int width : widths)
        Write("Odd" + std::to_string(width) + ".mkv",
              {.width = width, .height = 32, .frames = 3, .withSound = false});
    Start();
    for (int width : widths) {
        SCOPED_TRACE(width);
        VideoPlayer* player = Player("Odd" + std::to_string(width));
        player->Prepare();
        // Asks this player itself, because the shared event list already holds entries from the
        // players before it.
        ASSERT_TRUE(harness->StepUntil([&] { return player->isPrepared(); }));
        player->Play();
        // There is no texture until the first frame is shown.
        ASSERT_TRUE(harness->StepUntil([&] { return player->texture() != nullptr; }));
        for (int x : {width - 4, width - 1}) {
            // The right side of the picture is blue. Alpha is checked too, since a column that was
            // never written need not be opaque.
            const engine::Color32 c = player->texture()->GetPixel32(x, 4);
            EXPECT_TRUE(Near(c.b, 220) && Near(c.r, 40) && c.a == 255) << "column " << x;
        }
    }
}

TEST_F(VideoTest, LoopsRoundAndStopsOnRequest) {
    Write("Bumper.mkv", TestVideo{.frames = 10, .withSound = false});
    Start();
    VideoPlayer* player = Player("Bumper");
    player->set_skipOnDrop(false);
    player->set_isLooping(true);
    player->Play();  // prepares first
    // Ten frames make a round of 0.4 s, and the end event comes once per round even while looping.
    ASSERT_TRUE(harness->StepUntil([&] { return Count("end") == 2; }));
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(Count("started"), 1);
    // Protects the two index reads below.
    ASSERT_GE(frames.size(), 20u);
    EXPECT_EQ(frames[9], 9);
    EXPECT_EQ(frames[10], 0) << "the second round starts from the first frame";

    // Pause holds time and frame; Play goes on.
    player->Pause();
    double time = player->time();
    long frame = player->frame();
    // 20 steps are a third of a second, enough for about eight frames if the pause did not hold.
    harness->Step(20);
    EXPECT_EQ(player->time(), time);
    EXPECT_EQ(player->frame(), frame);
    player->Play();
    harness->Step(20);
    EXPECT_GT(player->time(), time);

    // Unlike Pause, this gives up the prepared clip and its picture, and the frame number returns
    // to -1.
    player->Stop();
    EXPECT_FALSE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->currentFrame().empty());
    EXPECT_FALSE(player->texture());
    EXPECT_EQ(player->frame(), -1);
}

TEST_F(VideoTest, SoundPlaysThroughItsMixerGroup) {
    Write("Bumper.mkv");
    Start();
    auto mixer = engine::Assets::Get<engine::AudioMixer>("audio/TestMixer");
    VideoPlayer* player = Player("Bumper");
    // Set before Play, so the sound goes through the group from its start.
    player->set_audioOutput(mixer->FindGroup("BGM"));
    player->Play();
    ASSERT_TRUE(harness->StepUntil([&] { return player->isPlaying(); }));
    harness->Step(6);

    // Root mean square, the average loudness of the samples; the empty case avoids a division by
    // zero.
    auto rms = [](const std::vector<float>& samples) {
        double sum = 0;
        for (float s : samples) sum += static_cast<double>(s) * s;
        return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
    };
    // Dividing the frequency by 20 asks for a twentieth of a second of sound.
    EXPECT_GT(rms(audio->Render(audio->frequency() / 20)), 0.05);
    mixer->SetFloat("BGMVolume", -80);
    // This stretch is thrown away, so sound from around the volume change is not measured.
    audio->Render(audio->frequency() / 50);
    // Exactly zero: -80 counts as silence here, not as a very small gain.
    EXPECT_EQ(rms(audio->Render(audio->frequency() / 20)), 0.0);
}

TEST_F(VideoTest, ClipsThatCannotPlayReportAnError) {
    Write("Bumper.mkv");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // player looks for it.
    std::ofstream(folder / "videos/Broken.mp4") << "not a video";
    Start();
    struct Case {
        const char* clip;
        const char* logged;
    };
    // The second name would lead to a clip that does exist, but a path out of the folder is
    // refused like a missing clip. The third is found and fails only on opening.
    for (const Case& c : {Case{"Missing", "no such clip"}, Case{"../videos/Bumper", "no such clip"},
                          Case{"Broken", "cannot be opened"}}) {
        SCOPED_TRACE(c.clip);
        // The list is shared, so the error of the case before must go, or the wait below would end
        // at once.
        events.clear();
        VideoPlayer* player = Player(c.clip);
        player->Play();
        // The result needs no check of its own: if 120 steps pass without an error, the comparison
        // below fails. It also rules out a second error and any prepared or started event.
        harness->StepUntil([&] { return Count("error") > 0; }, 120);
        EXPECT_EQ(events, std::vector<std::string>{"error"});
        EXPECT_FALSE(player->isPrepared());
        EXPECT_FALSE(player->isPlaying());
        EXPECT_TRUE(harness->log().Contains(c.logged));
    }
}

}  // namespace
}  // namespace morvella::testing
