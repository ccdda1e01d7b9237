// The score-driven break's chance: the play-count factor below the frequency, the first
// matching trigger, adding or multiplying, the logged draw, and the stage break's progress.

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/ReflectIO.h"
#include "support/Harness.h"
#include "ui/StageAdsManager.h"
#include "ui/VideoTriggerSettings.h"

namespace morvella::testing {
namespace {

// Fields the JSON leaves out keep their defaults, which kDefaults relies on. The check is
// non-fatal because a fatal one cannot be used in a function that returns a value.
VideoTriggerSettings Read(const char* json) {
    VideoTriggerSettings settings;
    engine::ReadContext context("trigger settings");
    EXPECT_TRUE(engine::ReadFields(nlohmann::json::parse(json), settings, context));
    return settings;
}

// The p of the last "r < p" line, -1 without one.
float LoggedP(const LogCapture& log) {
    float r = -1, p = -1;
    // sscanf leaves p alone on a line that does not match, so it keeps the value of the last
    // match, or -1.
    for (const LogCapture::Line& line : log.lines()) std::sscanf(line.message.c_str(), "%f < %f", &r, &p);
    return p;
}

const char* const kDefaults = R"({"_statTypeEventTriggers": [{"statType": 0}]})";

TEST(VideoTriggerSettings, TheChanceOfEachCountAndPlayCount) {
    struct Row {
        const char* name;
        const char* settings;
        int playCount;
        int num;
        float p;  // -1: no trigger applies, nothing drawn or logged
    };
    // By default the range is 5 to 10 with a curve rising from 0 to 1 across it, and plays count
    // as playCount / 5, up to 1. Count 10 on play 1 adds up to 1 + 0.2 = 1.2; multiplied on play 2
    // it gives 1 * 0.4 = 0.4. With two matching triggers, 1 + 0 = 1 shows that the first was used,
    // as the second would make it 2.
    const Row rows[] = {
        {"count 4 is below the range", kDefaults, 1, 4, -1},
        {"count 5: a fifth from the first play", kDefaults, 1, 5, 0.2f},
        {"count 10: certain", kDefaults, 1, 10, 1.2f},
        {"count 11 is past the range", kDefaults, 1, 11, -1},
        {"after a break the plays start at 0", kDefaults, 0, 10, 1},
        {"from the frequency on, plays count fully", kDefaults, 7, 5, 1},
        {"a negative count keeps its sign and reads the curve's start", kDefaults, -3, 5, 0},
        {"another kind has no trigger", R"({"_statTypeEventTriggers": [{"statType": 5}]})", 1, 7, -1},
        {"a disabled trigger is passed over",
         R"({"_statTypeEventTriggers": [{"statType": 0, "enable": false}, {"statType": 0,
             "probabilityCurve": {"keys": [[0, 0.5], [1, 0.5]]}}]})",
         9, 5, 1.5f},
        {"only the first of two matching triggers",
         R"({"_statTypeEventTriggers": [{"statType": 0, "probabilityCurve": {"keys": [[0, 0], [1, 0]]}},
             {"statType": 0, "probabilityCurve": {"keys": [[0, 1], [1, 1]]}}]})",
         9, 7, 1},
        {"multiplied", R"({"_calcMode": 1, "_statTypeEventTriggers": [{"statType": 0}]})", 2, 10, 0.4f},
        {"a frequency of 0 drops the plays",
         R"({"_playTimeFrequency": 0, "_statTypeEventTriggers": [{"statType": 0}]})", 0, 5, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new harness for each row gives it a log of its own, so LoggedP cannot pick up an
        // earlier row's draw.
        Harness harness;
        const VideoTriggerSettings settings = Read(row.settings);
        const bool answer = settings.CheckStatTypeTrigger(row.playCount, StatType::PeopleConnected, row.num);
        if (row.p < 0) {
            EXPECT_FALSE(answer);
            EXPECT_FALSE(harness.log().Contains(" < "));
            continue;
        }
        EXPECT_NEAR(LoggedP(harness.log()), row.p, 1e-5);
        // The draw is random, so the answer is checked only where the draw cannot matter. Rows
        // above 0 and up to 1 check the logged p alone.
        if (row.p > 1) {
            EXPECT_TRUE(answer);
        }
        if (row.p <= 0) {
            EXPECT_FALSE(answer);
        }
    }
}

TEST(VideoTriggerSettings, MultipliedFromNoPlaysThroughZeroItNeverFires) {
    Harness harness;
    const VideoTriggerSettings settings = Read(
        R"({"_calcMode": 1, "_statTypeEventTriggers": [{"statType": 0, "range": {"min": 1, "max": 2}}]})");
    // Count 2 tops the range, so the curve gives 1, but no plays give 0, and 1 * 0 = 0. Since r <
    // p is strict, even a draw of 0 fails; many draws guard against passing by luck.
    for (int i = 0; i < 200; ++i)
        ASSERT_FALSE(settings.CheckStatTypeTrigger(0, StatType::PeopleConnected, 2)) << "draw " << i;
}

TEST(VideoTriggerSettings, AFrequencyOfZeroIsWarnedAbout) {
    Harness harness;
    const VideoTriggerSettings settings =
        Read(R"({"_playTimeFrequency": 0, "_statTypeEventTriggers": [{"statType": 0}]})");
    // Count 10 reaches the curve's end, and the table's frequency-0 row already gives 1 at its
    // start, so the answer does not hang on the draw.
    EXPECT_TRUE(settings.CheckStatTypeTrigger(3, StatType::PeopleConnected, 10));
    EXPECT_TRUE(harness.log().Contains("plays do not count"));
}

TEST(StageAdsProgress, ZeroAtTheStartOneAtTheBottom) {
    struct Row {
        float head, start, bottom, progress;
    };
    // Progress is (start - head) / (start - bottom): from 6 to -600, a head at -297 gives 303 /
    // 606 = 0.5. It is not clamped, so a head at 20, above the start, gives -14 / 606.
    for (const Row& row : {Row{6, 6, -600, 0}, Row{-600, 6, -600, 1}, Row{-297, 6, -600, 0.5f},
                           Row{100, 100, 0, 0}, Row{40, 100, 0, 0.6f}, Row{20, 6, -600, -14.0f / 606}})
        EXPECT_NEAR(StageAdsManager::Progress(row.head, row.start, row.bottom), row.progress, 1e-5)
            << row.head << " from " << row.start << " to " << row.bottom;
}

}  // namespace
}  // namespace morvella::testing
