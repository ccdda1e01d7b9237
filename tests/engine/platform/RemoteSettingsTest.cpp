/*
 * Checks where RemoteSettings takes its values from: a configured address, else a file in the data
 * folder, else one in the asset folder, with the defaults behind them for keys that are not found.
 * Load returns a request when it has to fetch, and null when a file or the defaults settle the
 * matter at once. After a fetch starts, the tests poll the WebService until isReady turns true.
 * Load does its work once, and Reset makes it possible again.
 */
#include <chrono>
#include <thread>

#include "PlatformTestSupport.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/platform/WebService.h"
#include "support/TestServer.h"

namespace engine::test {
namespace {

using morvella::test::TestServer;

class RemoteSettingsTest : public DataFolderTest {
protected:
    // The base class goes first because it creates the temporary folder and points the data and
    // asset folders into it.
    void SetUp() override {
        DataFolderTest::SetUp();
        settings.SetDefaults(
            {{"StoreURL_Android", "https://store.example/default"}, {"MinVersion", "0.0.0"}});
    }
    void WriteFile(const std::filesystem::path& folder, std::string_view json) {
        ASSERT_TRUE(Files::TryWriteReplacing(folder / RemoteSettings::kFileName, json));
    }
    // Gives up after 20 seconds without failing by itself, so the checks that follow each call
    // have to notice settings that never became ready.
    void PollUntilReady() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!settings.isReady() && std::chrono::steady_clock::now() < deadline) {
            web.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Declared before settings, so it is destroyed after them.
    WebService web;
    RemoteSettings settings;
};

TEST_F(RemoteSettingsTest, DataFolderFileComesBeforeTheAssetFile) {
    // Numbers and booleans are turned into text, 1.5 into "1.5" and true into "true". The nested
    // object has no such form and is skipped with a warning.
    WriteFile(Files::DataFolder(), R"({"MinVersion":"1.0.2","MaxVersion":1.5,"Beta":true,"Nested":{"a":1}})");
    WriteFile(Files::AssetFolder(), R"({"MinVersion":"9.9.9","FromAssets":"yes"})");

    EXPECT_EQ(settings.Load(web), nullptr);
    EXPECT_TRUE(settings.isReady());
    EXPECT_EQ(settings.GetString("MinVersion"), "1.0.2");
    EXPECT_EQ(settings.GetString("MaxVersion"), "1.5");
    EXPECT_EQ(settings.GetString("Beta"), "true");
    EXPECT_FALSE(settings.HasKey("Nested"));
    // The two files are not merged: once the data folder has one, keys found only in the asset
    // file stay unknown.
    EXPECT_FALSE(settings.HasKey("FromAssets"));
    EXPECT_EQ(settings.GetString("StoreURL_Android"), "https://store.example/default");
    EXPECT_EQ(settings.GetString("Unknown", "fallback"), "fallback");
    EXPECT_EQ(warnings().size(), 1u) << "the skipped object is logged";
}

TEST_F(RemoteSettingsTest, AssetFileIsUsedWhenTheDataFolderHasNone) {
    WriteFile(Files::AssetFolder(), R"({"StoreURL_Android":"https://store.example/app"})");
    settings.Load(web);
    EXPECT_EQ(settings.GetString("StoreURL_Android"), "https://store.example/app");
}

TEST_F(RemoteSettingsTest, MissingOrBrokenSourcesKeepTheDefaults) {
    int lines = 0;
    // The fixture's sink keeps only warnings and above, so this one looks at messages of every
    // level. It holds a reference to the local `lines` and must be removed before the test
    // returns.
    int sink = Log::AddSink([&](LogLevel, std::string_view, std::string_view message) {
        if (message.find("defaults") != std::string_view::npos) ++lines;
    });
    settings.Load(web);
    EXPECT_TRUE(settings.isReady());
    EXPECT_EQ(settings.GetString("MinVersion"), "0.0.0");
    EXPECT_EQ(lines, 1);

    // The text breaks off inside a string, so parsing fails and the earlier values stay.
    WriteFile(Files::DataFolder(), R"({"MinVersion": "1.0)");
    EXPECT_FALSE(settings.TryLoadFile(Files::DataFolder() / RemoteSettings::kFileName));
    EXPECT_EQ(settings.GetString("MinVersion"), "0.0.0");
    EXPECT_EQ(lines, 2);
    Log::RemoveSink(sink);
}

TEST_F(RemoteSettingsTest, FetchedOnceFromTheConfiguredAddress) {
    TestServer server;
    server.ServeText("/settings", R"({"MaxVersion":"1.2.0","StoreURL_Android":"https://store.example/new"})",
                     "application/json");
    server.Start();
    // Holds a different value for the same key, so the result shows that the fetched one wins over
    // the file.
    WriteFile(Files::DataFolder(), R"({"MaxVersion":"from file"})");

    settings.set_address(server.url("/settings"));
    auto request = settings.Load(web);
    ASSERT_NE(request, nullptr);
    EXPECT_FALSE(settings.isReady());
    PollUntilReady();
    EXPECT_EQ(settings.GetString("MaxVersion"), "1.2.0");
    EXPECT_EQ(settings.GetString("StoreURL_Android"), "https://store.example/new");

    // A second Load starts nothing, and the server's count stays at one.
    EXPECT_EQ(settings.Load(web), nullptr);
    web.Poll();
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(RemoteSettingsTest, ResetForgetsEverythingAndLoadsAgain) {
    WriteFile(Files::DataFolder(), R"({"MinVersion":"1.0.2"})");
    // If Reset left this address in place, the Load below would return a request instead of null.
    settings.set_address("http://127.0.0.1:1/never");
    settings.Reset();
    EXPECT_FALSE(settings.isReady());
    EXPECT_FALSE(settings.HasKey("StoreURL_Android")) << "defaults are forgotten";
    EXPECT_EQ(settings.address(), "");

    EXPECT_EQ(settings.Load(web), nullptr);
    EXPECT_EQ(settings.GetString("MinVersion"), "1.0.2");
    // The file now says 2.0.0, but a second Load does not read it; only the Reset further down
    // lets the new value in.
    WriteFile(Files::DataFolder(), R"({"MinVersion":"2.0.0"})");
    EXPECT_EQ(settings.Load(web), nullptr);
    EXPECT_EQ(settings.GetString("MinVersion"), "1.0.2") << "loads once";
    settings.Reset();
    settings.Load(web);
    EXPECT_EQ(settings.GetString("MinVersion"), "2.0.0");
}

TEST_F(RemoteSettingsTest, UnreachableAddressKeepsTheDefaults) {
    settings.set_address("http://127.0.0.1:" + std::to_string(TestServer::ClosedPort()) +
                         "/settings?key=abc");
    settings.Load(web);
    PollUntilReady();
    EXPECT_TRUE(settings.isReady());
    EXPECT_EQ(settings.GetString("StoreURL_Android"), "https://store.example/default");
    ASSERT_EQ(warnings().size(), 1u);
    // The address was set with a query, and the one warning about the failure must leave that part
    // out.
    EXPECT_EQ(warnings()[0].find("key=abc"), std::string::npos) << "no query in the log: " << warnings()[0];
}

}  // namespace
}  // namespace engine::test
