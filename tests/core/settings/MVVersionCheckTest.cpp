/*
 * Checks how the app version is judged against a minimum and a maximum taken from remote settings.
 * The first test passes versions, settings and key names directly and runs a table of cases; the
 * second goes through the installed game settings, which supply the key names, and the shared
 * remote settings. The log is part of the expected result, since it shows how far each comparison
 * got.
 */
#include <gtest/gtest.h>

#include "core/helpers/MVGlobalUtility.h"
#include "core/settings/MVGameSettings.h"
#include "core/settings/MVVersionCheck.h"
#include "engine/platform/Platform.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using Status = MVVersionCheck::VersionStatus;

TEST(MVVersionCheck, ComparesTheAppWithTheRemoteRangeAndLogsEachStepReached) {
    struct Case {
        const char* name;
        const char* local;
        const char* remote;  // JSON of the remote values
        Status status;
        std::vector<std::string> lines;
    };
    // The minimum is judged first: 1.1.9 is below 1.2.0, so the first case ends there. An empty,
    // absent or unparsable minimum sets no limit and the maximum is tried next, where 1.1.9
    // against 1.2.0 gives BelowMax and an equal version gives UpToDate.
    const Case cases[] = {
        {"below the minimum",
         "1.1.9",
         R"({"min": "1.2.0", "max": "1.3.0"})",
         Status::BelowMin,
         {"[Local version] 1.1.9", "[Remote min version] 1.2.0"}},
        {"no minimum, newer maximum",
         "1.1.9",
         R"({"min": "", "max": "1.2.0"})",
         Status::BelowMax,
         {"[Local version] 1.1.9", "[Remote min version] ", "[Remote max version] 1.2.0"}},
        {"maximum equals the app",
         "1.1.9",
         R"({"max": "1.1.9"})",
         Status::UpToDate,
         {"[Local version] 1.1.9", "[Remote min version] ", "[Remote max version] 1.1.9"}},
        {"unparsable minimum is passed over",
         "1.1.9",
         R"({"min": "soon", "max": "2.0.0"})",
         Status::BelowMax,
         {"[Remote min version] soon", "[Remote max version] 2.0.0"}},
        {"unparsable maximum",
         "1.1.9",
         R"({"max": "latest"})",
         Status::UpToDate,
         {"[Remote max version] latest"}},
        {"unparsable app version", "dev", R"({"min": "9.0.0"})", Status::UpToDate, {"[Local version] dev"}},
    };
    for (const Case& c : cases) {
        // Log and remote values are new for each case, so a key left out really is absent and the
        // line counts start at zero.
        testing::LogCapture log;
        engine::RemoteSettings remote;
        ASSERT_TRUE(remote.TryApplyJson(c.remote, "test"));
        EXPECT_EQ(MVVersionCheck::CheckRequireUpdate(c.local, remote, "min", "max"), c.status) << c.name;
        for (const std::string& line : c.lines) EXPECT_EQ(log.Count(line), 1) << c.name << ": " << line;
        // Made a string first, because comparing two char pointers would compare addresses and not
        // text.
        if (std::string(c.local) == "dev") {
            EXPECT_FALSE(log.Contains("[Remote")) << "no remote value is read";
        }
    }
}

TEST(MVVersionCheck, TheInstalledSettingsNameTheKeys) {
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    MVGameSettings::set_main(engine::Assets::Get<MVGameSettings>("settings/MVGameSettings"));
    ASSERT_NE(MVGameSettings::main(), nullptr);
    EXPECT_EQ(MVGameSettings::main()->minVersionKey(), "AppVersionMin_Android");
    engine::RemoteSettings& remote = engine::RemoteSettings::Main();
    // Set high enough that the app's real version, which this test does not control, falls below
    // it.
    ASSERT_TRUE(remote.TryApplyJson(R"({"AppVersionMin_Android": "999.0.0"})", "test"));
    EXPECT_EQ(MVVersionCheck::CheckRequireUpdate(), Status::BelowMin);
    EXPECT_EQ(MVGlobalUtility::CheckRequireUpdate(), MVGlobalUtility::VersionStatus::BelowMin)
        << "the helper's name for the same check";
    // The shared remote settings outlive this test. An empty minimum counts as none, so later
    // checks are not held to 999.0.0.
    ASSERT_TRUE(remote.TryApplyJson(R"({"AppVersionMin_Android": ""})", "test"));
    MVGameSettings::set_main(nullptr);
}

}  // namespace
}  // namespace morvella
