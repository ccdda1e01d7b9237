// The file-upload tester against a local TLS page: its parts in order with the receipt's
// names and types, the fixed text of the second item, files it refuses or cannot read, a
// refused address, and the reply logged safely.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "devtools/FileUploadTester.h"
#include "engine/platform/WebService.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"
#include "support/TestCertificates.h"
#include "support/TestServer.h"

namespace morvella::testing {
namespace {

using Item = FileUploadTester::FormItem;
using Path = FileUploadTester::AssetPath;

// Runs the tester against a TLS server in the same process. A test calls Run with its items, then
// looks at what the server received through Parts and at what the tester wrote to the harness log.
// Harness and server are members, so each test starts with an empty log and a request count of 0.
class FileUploadTesterTest : public ::testing::Test {
protected:
    FileUploadTesterTest() {
        // The server shows a certificate from the test's own authority, which no system store
        // knows. Without this file the TLS handshake would fail and no upload would arrive.
        engine::WebService::Main().SetCaFile(test::TestCertificates::Shared().caFile());
        // The handler captures this and reads reply when a request comes in, so a test may change
        // reply at any time before Run.
        server.Post("/up.php", [this](const httplib::Request&, httplib::Response& r) {
            r.set_header("X-Upload", "taken");
            r.set_content(reply, "text/plain");
        });
        server.Start();
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a tester reads it.
        std::ofstream(harness.dataFolder() / "Saved.txt") << "a data-folder text";
    }

    /// Makes a tester with these items, lets it start and waits for its upload.
    void Run(std::vector<Item> items, std::string url = {}) {
        engine::SceneObject* object = engine::SceneObject::Create("Upload Tester");
        // Switched off before the tester is added, so that it can't start until its address and
        // items are set. SetActive(true) below then lets it start with both in place.
        object->SetActive(false);
        auto* tester = object->AddComponent<FileUploadTester>();
        // An empty address stands for the local server's page.
        tester->set_phpScriptURI(url.empty() ? server.url("/up.php") : url);
        tester->set_formItems(std::move(items));
        object->SetActive(true);
        harness.Step(2);
        // The transfer takes real time while steps are simulated, so each poll sleeps 2 ms; 1500
        // polls give it at least 3 s. The two steps before let the upload begin, otherwise a count
        // of 0 would end the wait at once. The two after let the tester handle the result.
        EXPECT_TRUE(harness.StepUntil(
            [] {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                return engine::WebService::Main().activeCount() == 0;
            },
            1500));
        harness.Step(2);
    }

    // Takes the parts of the last request. With no request it returns an empty list, so a size
    // check fails cleanly where back() on an empty vector would be undefined.
    std::vector<test::ReceivedRequest::FilePart> Parts() const {
        return server.requestCount() ? server.requests().back().parts
                                     : std::vector<test::ReceivedRequest::FilePart>{};
    }

    Harness harness{HarnessOptions{.privateDataFolder = true}};
    test::TestServer server{test::TestCertificates::Shared()};
    std::string reply = "thanks";
};

TEST_F(FileUploadTesterTest, ItemsGoInOrderAsReceiptParts) {
    Run({{"up_image", Path::Assets, "devtools/upload/Sample.png"},
         {"up_text", Path::Persistent, "Saved.txt"},
         {"notes", Path::Assets, "devtools/upload/Notes.txt"},
         {"saved", Path::Persistent, "Saved.txt"}});
    const auto parts = Parts();
    ASSERT_EQ(parts.size(), 4u);
    struct Expected {
        const char *name, *fileName, *contentType;
        std::string content;
    };
    // The PNG row gives its length, 16, because the literal holds zero bytes; without it the
    // string would stop after 8. The second and fourth items name the same file, but only the
    // fourth sends its text: the second sends the fixed version text.
    const Expected expected[] = {
        {"up_image", "up_image.png", "image/png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16)},
        {"up_text", "up_text.dat", "application/octet-stream", FileUploadTester::kVersionText},
        {"notes", "notes.dat", "application/octet-stream", "an asset text of our own\n"},
        {"saved", "saved.dat", "application/octet-stream", "a data-folder text"},
    };
    for (size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(parts[i].name, expected[i].name);
        EXPECT_EQ(parts[i].fileName, expected[i].fileName);
        EXPECT_EQ(parts[i].contentType, expected[i].contentType);
        EXPECT_EQ(parts[i].content, expected[i].content);
    }
    // The parts were compared with the constant itself, so its text is spelled out here to catch a
    // change in it.
    EXPECT_EQ(std::string(FileUploadTester::kVersionText),
              "{\n\t\"version\" : \"1.2.3\",\n\t\"data\" : 123\n}");
    EXPECT_TRUE(harness.log().Contains("200"));
    EXPECT_TRUE(harness.log().Contains("X-Upload:taken"));
    EXPECT_TRUE(harness.log().Contains("thanks"));
}

// One bad path is used for all three items. The first and third are left out, while the second
// still sends its fixed text, so one part arrives. The path is checked for the second item too,
// which is why the message is counted three times.
TEST_F(FileUploadTesterTest, FilesRefusedOrUnreadableAreLeftOut) {
    struct Row {
        const char* name;
        std::string path;
        const char* logged;
    };
    // "devtools/../../x.txt" goes one folder down and two up, so it ends one above the root
    // although it starts inside. The "../assets" row leaves the folder and comes back to the
    // Notes.txt that other tests upload, and is refused all the same.
    const Row rows[] = {
        {"a missing file", "devtools/upload/Missing.png", "cannot be read"},
        {"a way out of the folder", "../assets/devtools/upload/Notes.txt", "is refused"},
        {"a way out further in", "devtools/../../x.txt", "is refused"},
        {"an absolute path", std::string(MORVELLA_TEST_ASSETS) + "/devtools/upload/Notes.txt", "is refused"},
        {"no path", "", "is refused"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one harness, so old lines would add to the exact count of 3.
        harness.log().Clear();
        Run({{"first", Path::Assets, row.path},
             {"second", Path::Assets, row.path},
             {"third", Path::Assets, row.path}});
        const auto parts = Parts();
        ASSERT_EQ(parts.size(), 1u) << "only the second item's text";
        EXPECT_EQ(parts[0].name, "second");
        EXPECT_EQ(parts[0].content, FileUploadTester::kVersionText);
        EXPECT_EQ(harness.log().Count(row.logged), 3);
    }
}

TEST_F(FileUploadTesterTest, AnAddressOtherThanHttpsSendsNothing) {
    harness.ExpectErrors("nothing sent");
    // Replacing the first five letters turns "https" into "http" and keeps the host, port and
    // page, so only the scheme differs from an address that works. The second address has the
    // right scheme but no host.
    for (const std::string& url : {server.url("/up.php").replace(0, 5, "http"),
                                   std::string("https:///up.php"), std::string("file:///etc/passwd")}) {
        SCOPED_TRACE(url);
        harness.log().Clear();
        Run({{"first", Path::Assets, "devtools/upload/Notes.txt"}}, url);
        EXPECT_EQ(server.requestCount(), 0u);
        EXPECT_EQ(harness.log().Count("nothing sent"), 1);
    }
}

TEST_F(FileUploadTesterTest, TheReplyIsLoggedSafelyAndCut) {
    reply = std::string(2 << 20, 'a');
    // Six bytes replace six, so the reply stays 2 MiB long. They start at index 10, which leaves
    // the "aaaa" in front that the search below relies on.
    reply.replace(10, 6, "\x1b[31m\xff");
    Run({{"first", Path::Assets, "devtools/upload/Notes.txt"}});
    ASSERT_EQ(server.requestCount(), 1u);
    const LogCapture::Line* body = nullptr;
    for (const auto& line : harness.log().lines())
        if (line.message.starts_with("aaaa")) body = &line;
    ASSERT_NE(body, nullptr);
    // The 6 KiB above the cut leave room for the note and for replacements, which can be longer
    // than what they replace: the single byte 0xFF becomes three.
    EXPECT_LT(body->message.size(), 70u * 1024) << "cut at 64 KiB";
    EXPECT_NE(body->message.find("[cut at 65536 bytes]"), std::string::npos);
    EXPECT_EQ(body->message.find('\x1b'), std::string::npos);
    EXPECT_NE(body->message.find("\xEF\xBF\xBD"), std::string::npos) << "invalid UTF-8 replaced";
}

// Nothing listens on the port, so the connection fails before any status exists. The wait in Run
// ends all the same, because a failed request no longer counts as active.
TEST_F(FileUploadTesterTest, ANetworkErrorIsLogged) {
    Run({{"first", Path::Assets, "devtools/upload/Notes.txt"}},
        "https://127.0.0.1:" + std::to_string(test::TestServer::ClosedPort()) + "/up.php");
    EXPECT_TRUE(harness.log().Contains("FileUploadTester: "));
    EXPECT_EQ(harness.log().Count("200"), 0);
}

}  // namespace
}  // namespace morvella::testing
