// The developers' older uploader: the picture part first, then the text; its progress lines;
// a network error only reported.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/platform/WebService.h"
#include "engine/scene/Objects.h"
#include "online/FileUploader.h"
#include "support/Harness.h"
#include "support/TestCertificates.h"
#include "support/TestServer.h"

namespace morvella::testing {
namespace {

class FileUploaderTest : public ::testing::Test {
protected:
    FileUploaderTest() {
        // The test server uses its own certificate authority, so the web service must know it
        // before the first request, or the TLS connection would fail.
        engine::WebService::Main().SetCaFile(test::TestCertificates::Shared().caFile());
        server.Post("/up", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("thanks", "text/plain");
        });
        server.Start();
        uploader = engine::SceneObject::Create("Uploader")->AddComponent<FileUploader>();
        uploader->set_postURI(server.url("/up"));
        // The length is given because the data contains zero bytes, at which a plain C string
        // would end. The temporary stream closes with the statement, so the file is complete
        // before an upload reads it.
        std::ofstream(picture, std::ios::binary).write("\x89PNG\r\n\x1a\n\0\0\0\x0d", 12);
    }
    ~FileUploaderTest() override { std::filesystem::remove(picture); }

    // Returns only the lines that this upload added. The text buffer keeps older lines, so its
    // size before the start marks where the new ones begin.
    std::vector<std::string> Run(engine::Routine routine) {
        const std::size_t before = DebugDhisplay::textBuffer().size();
        engine::RoutineHandle upload = uploader->StartRoutine(std::move(routine));
        EXPECT_TRUE(harness.StepUntil(
            [&] {
                // The exchange needs real time, which simulated frames alone would not give it.
                // 3000 steps of 2 ms allow at least six seconds.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                return !upload.IsRunning();
            },
            3000));
        const auto& lines = DebugDhisplay::textBuffer();
        return {lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()};
    }

    // Declared before the server, so it is built first and destroyed after it.
    Harness harness;
    test::TestServer server{test::TestCertificates::Shared()};
    FileUploader* uploader = nullptr;
    const std::filesystem::path picture = std::filesystem::temp_directory_path() / "morvella-upload.png";
};

TEST_F(FileUploaderTest, ThePictureGoesFirstThenTheText) {
    EXPECT_EQ(Run(uploader->UploadProcess(picture.string(), "{}")),
              (std::vector<std::string>{"Making form.", "Send request.", "request success"}));
    ASSERT_EQ(server.requestCount(), 1u);
    const auto parts = server.requests().front().parts;
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].name, "up_image");
    EXPECT_EQ(parts[0].fileName, "up_image.png");
    EXPECT_EQ(parts[0].contentType, "image/png");
    EXPECT_EQ(parts[1].name, "up_text");
    EXPECT_EQ(parts[1].fileName, "up_text.dat");
    EXPECT_EQ(parts[1].content, "{}");
    EXPECT_EQ(harness.log().Count("HTTP 200"), 1);

    // An unreadable picture: the text alone, with a warning.
    Run(uploader->UploadProcess("/nonexistent/picture.png", "{}"));
    // The second request shows that a picture that cannot be read costs only its own part: the
    // form still goes out with one part instead of two.
    ASSERT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(server.requests().back().parts.size(), 1u);
    EXPECT_EQ(harness.log().Count("cannot be read"), 1);
}

TEST_F(FileUploaderTest, ANetworkErrorIsOnlyReported) {
    // Nothing listens on this port, so the connection itself fails. The routine must still come to
    // its end, with an error line in place of the success line.
    uploader->set_postURI("https://127.0.0.1:" + std::to_string(test::TestServer::ClosedPort()) + "/up");
    EXPECT_EQ(Run(uploader->UploadProcess({}, "{}")),
              (std::vector<std::string>{"Making form.", "Send request.", "request error"}));
    EXPECT_TRUE(Run(uploader->UploadProcess_v1("{}", {})).empty()) << "the byte form reports nothing";
}

}  // namespace
}  // namespace morvella::testing
