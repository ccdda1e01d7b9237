// The score receipt upload: the receipt's JSON exactly, the two parts in order, the address
// join, the picture's size, and what is sent where: only to https:// addresses with a host,
// only with a picture, plain field names and online services on; cancelled with its scene.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>

#include "core/localization/LocalizationProvider.h"
#include "core/save/LocalSaveData.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Application.h"
#include "engine/platform/WebService.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/TypeRegistry.h"
#include "online/ReceiptDataController.h"
#include "stage/scoring/BaseScoreStore.h"
#include "support/Harness.h"
#include "support/TestCertificates.h"
#include "support/TestServer.h"

namespace morvella::testing {

/// A run of three sheep of 100 points each.
class ThreeSheep : public BaseScoreStore {
public:
    // Only the item type has anything. The other types give zero and an empty list, which is what
    // fills the empty groups of the expected receipt.
    int GetTypeCount(ScoreData::ScoreType type) override {
        return type == ScoreData::ScoreType::Item ? 3 : 0;
    }
    std::vector<ScoreColumn> GetEarningList(ScoreData::ScoreType type) override {
        if (type != ScoreData::ScoreType::Item) return {};
        auto sheep = std::make_shared<ScoreData>();
        // Points for one sheep; the column below pairs it with the count of 3, giving 3 * 100 =
        // 300. CalcTotalScore returns that sum as a constant, so the two have to be changed
        // together.
        sheep->score = 100;
        sheep->localizationKey = LocalizationKey::RECEIPT_SHEEP;
        return {{sheep, 3}};
    }
    int CalcTotalScore() const override { return 300; }
};
MV_REGISTER_COMPONENT(ThreeSheep);

namespace {

const engine::Bytes kPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};

class ReceiptUploadTest : public ::testing::Test {
protected:
    ReceiptUploadTest() {
        // The local server uses a test certificate, and the web service needs the matching
        // authority file to accept the connection.
        engine::WebService::Main().SetCaFile(test::TestCertificates::Shared().caFile());
        // Turns the sheep's localization key into the name "Sheep" expected in the receipt. It is
        // a global, so the destructor clears it again.
        LocalizationProvider::set_main(
            engine::Assets::Get<LocalizationProvider>("localization/LocalizationProvider"));
        engine::SceneObject* stage = engine::SceneObject::Create("Stage");
        // The score store sits on the same scene object as the controller and is added before it.
        stage->AddComponent<ThreeSheep>();
        controller = stage->AddComponent<ReceiptDataController>();
        server.Post("/upload.php", [this](const httplib::Request&, httplib::Response& r) {
            // 1.5 seconds lies between the two timeouts used below: too long for the 1 second
            // case, well inside the 5 second ones.
            if (slowReply) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            r.status = status;
            r.set_content("ok", "text/plain");
        });
        server.Start();
        save()->set_receiptServerURL(server.url("/"));
    }
    ~ReceiptUploadTest() override { LocalizationProvider::set_main(nullptr); }

    static std::shared_ptr<PlayerSaveData> save() { return SaveDataStream::TryGetOrLoadPlayerSaveData(); }
    /// Prepares and uploads, then runs frames until the upload ends.
    void Upload() {
        // The receipt must be prepared before the upload starts, since the upload sends what was
        // prepared.
        controller->PrepareOldReceiptData();
        engine::RoutineHandle upload = controller->UploadOldReceiptData();
        // Measured in real time because the reply comes over a real connection, while the frames
        // stepped here can pass much faster. The short sleep in the loop gives the connection time
        // to progress.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (upload.IsRunning() && std::chrono::steady_clock::now() < deadline) {
            harness.Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(upload.IsRunning());
    }

    Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true}};
    test::TestServer server{test::TestCertificates::Shared()};
    ReceiptDataController* controller = nullptr;
    int status = 200;
    bool slowReply = false;
};

TEST_F(ReceiptUploadTest, TheReceiptJsonAndItsTwoPartsInOrder) {
    controller->set_ssData(kPng);
    Upload();
    ASSERT_EQ(server.requestCount(), 1u);
    const test::ReceivedRequest request = server.requests().front();
    EXPECT_EQ(request.path, "/upload.php");
    ASSERT_EQ(request.parts.size(), 2u);
    // Differs from machine to machine, so it is read here rather than written into the expected
    // text.
    const std::string agent = engine::Application::deviceModel();
    // Compared as text, so the order of the keys and the absence of spaces count as well. Only the
    // item group has content, 3 sheep for 300, and it alone makes up the total score.
    const std::string json =
        R"({"userAgent":")" + agent +
        R"(","itemScoreColumns":[{"name":"Sheep","num":3,"total":300}],"totalItemNum":3,"totalItemScore":300,)"
        R"("otherScoreColumns":[],"totalOtherNum":0,"totalOtherScore":0,)"
        R"("attachScoreColumns":[],"totalAttachNum":0,"totalAttachScore":0,)"
        R"("eatenScoreColumns":[],"totalEatenNum":0,"totalEatenScore":0,"totalScore":300,"bestScore":0})";
    // The parts are checked by index because their order matters: the text first, then the
    // picture.
    const test::ReceivedRequest::FilePart& text = request.parts[0];
    EXPECT_EQ(text.name, "up_text");
    EXPECT_EQ(text.fileName, "up_text.dat");
    EXPECT_EQ(text.contentType, "application/octet-stream");
    EXPECT_EQ(text.content, json);
    const test::ReceivedRequest::FilePart& picture = request.parts[1];
    EXPECT_EQ(picture.name, "up_image");
    EXPECT_EQ(picture.fileName, "up_image.png");
    EXPECT_EQ(picture.contentType, "image/png");
    EXPECT_EQ(picture.content, std::string(kPng.begin(), kPng.end()));
}

TEST_F(ReceiptUploadTest, WhatIsSentAndWhereTo) {
    // Without a trailing slash, so that the rows can add one or leave it out.
    const std::string base = server.url("");  // https://127.0.0.1:<port>
    // The defaults describe an upload that sends one request. Fields are filled from the left, so
    // a row that changes a later one has to repeat the defaults before it.
    struct Case {
        const char* name;
        std::string url;
        bool picture = true;
        std::string textField = "up_text";
        bool online = true;
        int status = 200;
        std::size_t sent = 1;
        const char* log = nullptr;
    };
    for (const Case& c : {
             Case{"a base with a slash", base + "/"},
             Case{"a base without one", base},
             Case{"an HTTP error counts as sent", base, true, "up_text", true, 500},
             Case{"plain http", "http://127.0.0.1:" + std::to_string(server.port()) + "/", true, "up_text",
                  true, 200, 0, "not https:// with a host"},
             Case{"no host", "https:///", true, "up_text", true, 200, 0, "not https:// with a host"},
             Case{"no server", "", true, "up_text", true, 200, 0, "no receipt server is set"},
             Case{"no picture", base, false, "up_text", true, 200, 0},
             Case{"a quote in a field name", base, true, "up\"text", true, 200, 0, "form field name"},
             Case{"a line break in a field name", base, true, "up\r\ntext", true, 200, 0, "form field name"},
             Case{"online services off", base, true, "up_text", false, 200, 0},
         }) {
        SCOPED_TRACE(c.name);
        // The server's count runs on through all rows, so each row is judged by the difference.
        const std::size_t before = server.requestCount();
        // Every row writes all of these values, so a setting from the row before cannot carry
        // over.
        save()->set_receiptServerURL(c.url);
        save()->set_formTextField(c.textField);
        save()->set_enableOnlineServices(c.online);
        status = c.status;
        // Empty bytes stand for a receipt without a picture.
        controller->set_ssData(c.picture ? kPng : engine::Bytes{});
        // Also checks that the routine ends in the rows where nothing is sent.
        Upload();
        EXPECT_EQ(server.requestCount() - before, c.sent);
        if (c.log) {
            EXPECT_GE(harness.log().Count(c.log), 1) << c.log;
        }
    }
}

TEST_F(ReceiptUploadTest, TheAddressJoinAndThePictureSize) {
    struct Join {
        const char* base;
        const char* url;
    };
    // A slash is added only where the base does not end in one. An empty base still gives a path,
    // so the result alone does not show whether a server is set.
    for (const Join& j : {Join{"http://h/", "http://h/upload.php"}, Join{"http://h", "http://h/upload.php"},
                          Join{"", "/upload.php"}}) {
        save()->set_receiptServerURL(j.base);
        EXPECT_EQ(save()->urlToUploadReceiptData(), j.url);
    }
    // The height keeps the screen's shape: 300 * 1920 / 1080 = 533.33 gives 534, so the fraction
    // is not cut off. 540 x 960 has the same shape and the same result; 300 * 1920 / 1200 is
    // exactly 480.
    EXPECT_EQ(ReceiptDataHelper::PictureHeight(300, 1080, 1920), 534);
    EXPECT_EQ(ReceiptDataHelper::PictureHeight(300, 540, 960), 534);
    EXPECT_EQ(ReceiptDataHelper::PictureHeight(300, 1200, 1920), 480);
}

TEST_F(ReceiptUploadTest, ThePictureIsThreeHundredWideRgbAndTheCameraKeepsItsTarget) {
    engine::SceneObject* object = engine::SceneObject::Create("Receipt Camera");
    auto* camera = object->AddComponent<engine::Camera>();
    camera->set_backgroundColor({0, 0, 1, 1});
    // Small and square, unlike the screen, so a picture sized after the camera's own target would
    // fail the checks below.
    auto before = std::make_shared<engine::RenderTexture>(16, 16);
    camera->set_targetTexture(before);
    harness.Step(1);
    const engine::Bytes png = ReceiptDataHelper::TakeScreenshot(camera, 300);
    EXPECT_EQ(camera->targetTexture(), before) << "the camera's own target is put back";
    // Guards the read of index 25 on the next lines.
    ASSERT_GT(png.size(), 26u);
    // In a PNG the colour type follows the 8 byte signature, the chunk's length and name (8),
    // width and height (8) and the bit depth (1): 8 + 8 + 8 + 1 = 25. The value 2 means RGB.
    EXPECT_EQ(png[25], 2) << "RGB without alpha";
    auto picture = engine::Texture2D::TryDecode(png);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 300);
    EXPECT_EQ(picture->height(), 534) << "the 540 x 960 screen's shape";
    // The centre of a 300 x 534 picture. With nothing else in the scene it has to show the
    // camera's blue background.
    const engine::Color32 middle = picture->GetPixel32(150, 267);
    EXPECT_EQ((std::array{middle.r, middle.g, middle.b}), (std::array<std::uint8_t, 3>{0, 0, 255}));
}

TEST_F(ReceiptUploadTest, TheUploadCallsBackOnceAndStopsWithItsScene) {
    struct Case {
        const char* name;
        std::string url;
        int timeout;
        bool slow;
        bool ok;
    };
    // A port with no listener, so the connection fails instead of timing out.
    const std::string refused =
        "https://127.0.0.1:" + std::to_string(test::TestServer::ClosedPort()) + "/upload.php";
    for (const Case& c : {Case{"a reply", server.url("/upload.php"), 5, false, true},
                          Case{"refused", refused, 5, false, false},
                          Case{"timed out", server.url("/upload.php"), 1, true, false}}) {
        SCOPED_TRACE(c.name);
        slowReply = c.slow;
        int calls = 0;
        bool ok = false;
        std::string text;
        // The callback writes to locals of this loop body, so the routine has to end before the
        // next row begins. Calls are counted rather than flagged so that a second callback would
        // show.
        engine::RoutineHandle upload = controller->StartRoutine(ReceiptDataHelper::UploadProcess(
            c.url, ReceiptDataHelper::CreateUploadForm("{}", kPng),
            [&](bool success, const std::string& answer) { ++calls, ok = success, text = answer; },
            c.timeout));
        ASSERT_TRUE(harness.StepUntil(
            [&] {
                // Gives the connection real time between frames: 3000 frames of at least 2 ms make
                // 6 seconds or more, longer than the longest timeout of 5.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                return !upload.IsRunning();
            },
            3000));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(ok, c.ok) << text;
        if (c.ok) {
            // On success the text handed to the callback includes the response headers.
            EXPECT_NE(text.find("Content-Type: text/plain"), std::string::npos) << text;
        }
    }

    // The scene ends while the server is still answering: the request goes with the controller.
    slowReply = true;
    controller->set_ssData(kPng);
    controller->PrepareOldReceiptData();
    engine::RoutineHandle upload = controller->UploadOldReceiptData();
    harness.Step(3);
    // Confirms that the request is still open, held by the slow reply; otherwise the destruction
    // below would prove nothing.
    ASSERT_TRUE(upload.IsRunning());
    engine::Destroy(controller->sceneObject());
    // The destruction takes effect with the frames. After them the routine has stopped without
    // waiting for the server, and the controller no longer answers as the instance.
    harness.Step(2);
    EXPECT_FALSE(upload.IsRunning());
    EXPECT_EQ(ReceiptDataController::instance(), nullptr);
}

}  // namespace
}  // namespace morvella::testing
