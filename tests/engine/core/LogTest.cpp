// What reaches the console: with the log switched off (as the game does at start) warnings
// and errors still do, debug and info lines do not; the minimum level holds either way.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

class LogConsoleTest : public ::testing::Test {
protected:
    void TearDown() override {
        Log::SetEnabled(_wasEnabled);
        Log::SetMinimumLevel(LogLevel::Info);
    }

    /// The console's text for one line of each level.
    static std::string WriteEachLevel() {
        ::testing::internal::CaptureStderr();
        Log::Write(LogLevel::Debug, "test", "a debug line");
        Log::Write(LogLevel::Info, "test", "an info line");
        Log::Write(LogLevel::Warning, "test", "a warning line");
        Log::Write(LogLevel::Error, "test", "an error line");
        return ::testing::internal::GetCapturedStderr();
    }

private:
    bool _wasEnabled = Log::IsEnabled();
};

TEST_F(LogConsoleTest, EachSwitchAndMinimumShowsItsLevels) {
    struct Case {
        bool enabled;
        LogLevel minimum;
        bool debug, info, warning, error;
    };
    const Case cases[] = {
        {true, LogLevel::Info, false, true, true, true},
        {true, LogLevel::Debug, true, true, true, true},
        {false, LogLevel::Info, false, false, true, true},
        {false, LogLevel::Debug, false, false, true, true},
        {false, LogLevel::Error, false, false, false, true},
    };
    for (const Case& c : cases) {
        Log::SetEnabled(c.enabled);
        Log::SetMinimumLevel(c.minimum);
        const std::string console = WriteEachLevel();
        SCOPED_TRACE("enabled " + std::to_string(c.enabled) + ", minimum " +
                     std::to_string(static_cast<int>(c.minimum)) + ", console:\n" + console);
        EXPECT_EQ(console.find("a debug line") != std::string::npos, c.debug);
        EXPECT_EQ(console.find("an info line") != std::string::npos, c.info);
        EXPECT_EQ(console.find("a warning line") != std::string::npos, c.warning);
        EXPECT_EQ(console.find("an error line") != std::string::npos, c.error);
    }
}

TEST_F(LogConsoleTest, ASinkSeesEveryLineWhileTheLogIsOff) {
    Log::SetEnabled(false);
    int seen = 0;
    int id = Log::AddSink([&](LogLevel, std::string_view, std::string_view) { ++seen; });
    WriteEachLevel();
    Log::RemoveSink(id);
    EXPECT_EQ(seen, 4);
}

}  // namespace
}  // namespace engine
