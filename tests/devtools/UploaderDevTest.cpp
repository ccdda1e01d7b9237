// The older uploader's development scene clicked through against a local server: the button
// posts the scene's JSON and the on-screen log follows the request to its success.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/platform/WebService.h"
#include "engine/scene/Objects.h"
#include "engine/ui/RectTransform.h"
#include "online/FileUploader.h"
#include "startup/SceneBooter.h"
#include "support/Harness.h"
#include "support/TestCertificates.h"
#include "support/TestServer.h"

namespace morvella::testing {
namespace {

TEST(UploaderDevTest, TheButtonPostsTheJsonAndTheLogFollowsIt) {
    Harness harness({.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true});
    // The client has to know the test certificate authority before the first request, or the local
    // server's certificate wouldn't be accepted.
    engine::WebService::Main().SetCaFile(test::TestCertificates::Shared().caFile());
    test::TestServer server{test::TestCertificates::Shared()};
    // The route is registered before the server starts, so it's there for the first request.
    server.Post("/upload.php",
                [](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); });
    server.Start();
    SceneBooter::InstallBootHook();
    harness.Load("UploaderDev");
    ASSERT_TRUE(harness.StepUntil([&] { return engine::FindFirstObjectOfType<FileUploader>() != nullptr; }));
    // The address replaces the scene's own before the click. It's asked of the server after Start,
    // when the server is running.
    engine::FindFirstObjectOfType<FileUploader>()->set_postURI(server.url("/upload.php"));
    harness.Step(5);

    engine::SceneObject* button = engine::FindObject("UploaderDev/Upload");
    ASSERT_NE(button, nullptr);
    engine::Vector2 corners[4];
    ASSERT_TRUE(button->GetComponent<engine::RectTransform>()->GetScreenCorners(corners));
    // Corners 0 and 2 are diagonal, so their mean is the button's centre: (10, 20) and (30, 60)
    // would give (20, 40).
    const engine::Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    harness.MouseMove(at);
    harness.MouseButton(0, true, at);
    // A frame passes between press and release so that the UI sees two separate states of the
    // button.
    harness.Step(1);
    harness.MouseButton(0, false, at);
    engine::Text* log = engine::FindObject("UploaderDev/Log")->GetComponent<engine::Text>();
    // The limit is in real time because the request takes real time, while simulated frames can go
    // by much faster. The short sleep in the loop leaves the processor to the network threads.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (log->text().find("request success") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        harness.Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One copy of the log is searched, so the four positions refer to the same text.
    const std::string shown = log->text();
    const std::size_t start = shown.find("Start process."), making = shown.find("Making form."),
                      send = shown.find("Send request."), success = shown.find("request success");
    // Success has to be checked first. A text that isn't found gives npos, the largest value, so a
    // missing success would satisfy the last comparison below. A missing earlier step fails by
    // itself.
    ASSERT_NE(success, std::string::npos) << shown;
    EXPECT_LT(start, making);
    EXPECT_LT(making, send);
    EXPECT_LT(send, success);
    ASSERT_EQ(server.requestCount(), 1u);
    const test::ReceivedRequest request = server.requests().front();
    ASSERT_EQ(request.parts.size(), 1u) << "no picture: the text alone";
    EXPECT_EQ(request.parts[0].name, "up_text");
    EXPECT_EQ(request.parts[0].content, "{}");
}

}  // namespace
}  // namespace morvella::testing
