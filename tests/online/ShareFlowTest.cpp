// The first stage headless on the game's own content with the photos and the share: two photos
// from the HUD's photo button during the fall, the receipt posted to a local server, then the
// share button offers both photos, a pick opens the confirmation and Yes hands the photo to the
// desktop share sheet; closing the picker goes on to the result card.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "../stage/FirstStage.h"
#include "core/localization/LocalizationProvider.h"
#include "core/save/SaveDataStream.h"
#include "engine/platform/Files.h"
#include "engine/platform/ShareSheet.h"
#include "engine/platform/WebService.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "online/SNSShare.h"
#include "online/ScreenShotter.h"
#include "stage/ending/GameScreenshot.h"
#include "support/Harness.h"
#include "support/ScreenClicks.h"
#include "support/TestCertificates.h"
#include "support/TestServer.h"
#include "ui/BasePrinter.h"
#include "ui/MainScenePhotoMenu.h"
#include "ui/MainSceneUI.h"
#include "ui/forms/MainSceneFormProvider.h"

namespace morvella::testing {
namespace {

/// Saves the last frame into MORVELLA_SHOTS when it names a folder.
void Shot(Harness& harness, const std::string& name) {
    // getenv gives null for an unset variable, and an empty value is treated the same way, so
    // normal runs write no pictures.
    const char* folder = std::getenv("MORVELLA_SHOTS");
    if (folder && *folder) harness.SavePicture(std::filesystem::path(folder) / (name + ".png"));
}

// The order of the setup matters: the server's address, the chosen stage and the language are all
// in place before LoadStage, and the photo and share components exist before the first tap. From
// there the test drives the game through clicks and waits, and each wait has a limit in steps so
// that a stuck flow fails instead of hanging.
TEST(ShareFlow, TwoPhotosOfTheFirstStageThenAPickSharedAndTheResultCard) {
    Harness harness(
        HarnessOptions{.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true, .drawEvery = 0});
    engine::WebService::Main().SetCaFile(test::TestCertificates::Shared().caFile());
    test::TestServer server{test::TestCertificates::Shared()};
    // The reply is a bare "ok"; the server keeps the received requests, which are examined at the
    // end of the test.
    server.Post("/upload.php",
                [](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); });
    server.Start();
    SaveDataStream::TryGetOrLoadPlayerSaveData()->set_receiptServerURL(server.url("/"));
    SelectFirstStage();
    SaveDataStream::TryGetOrLoadPlayerSaveData()->set_currentProgressID("S01");  // as the stage card does
    LocalizationProvider::set_main(
        engine::Assets::Get<LocalizationProvider>("localization/LocalizationProvider"));
    // Fixes the language, since the share text compared further down is the English one.
    LocalizationProvider::main()->set_language(LanguageCode::ENG);
    GameMain* main = LoadStage(harness);
    ASSERT_NE(main, nullptr);
    // What the global scene holds.
    engine::SceneObject* global = engine::SceneObject::Create("ScreenShotter");
    auto* shotter = global->AddComponent<ScreenShotter>();
    // Both masks hold the same single bit, 1u << 5 = 32, so a change to one needs the same change
    // to the other.
    shotter->set_mainCameraExcludeLayerMask(1u << 5);
    shotter->set_uiLayerMask(1u << 5);
    global->AddComponent<SNSShare>();

    auto* menu = dynamic_cast<MainScenePhotoMenu*>(MainSceneUI::instance()->photoMenu());
    ASSERT_NE(menu, nullptr) << "the HUD holds the photo button bar";
    GameScreenshot* photos = GameScreenshot::instance();
    ASSERT_NE(photos, nullptr);
    harness.Step(30);
    harness.Tap({270, 480});
    // The counter text shows the photos left of three: "2" after the first photo and "1" after the
    // second. The photo is not expected right after the click, so the loop waits until the list
    // has grown before it reads the text.
    for (int photo = 1; photo <= 2; ++photo) {
        harness.Step(60);
        Click(harness, *menu->photoButton());
        ASSERT_TRUE(harness.StepUntil(
            [&] { return photos->screenshots().size() == static_cast<std::size_t>(photo); }, 120))
            << "photo " << photo;
        EXPECT_EQ(menu->photoCountText()->text(), std::to_string(3 - photo));
    }
    if (photos->screenshots().front()) {
        const auto& picture = *photos->screenshots().front();
        EXPECT_EQ(picture.width(), 540);
        EXPECT_EQ(picture.height(), 960);
        // The sampled point is the centre of the 540 by 960 picture. A pure white flash would give
        // 255 there, so a red value under 250 shows that the photo was taken without it.
        EXPECT_LT(picture.GetPixel32(270, 480).r, 250) << "no white flash in the photo";
    }
    harness.Step(40);  // past the flash
    Shot(harness, "share-flow-hud");

    ASSERT_TRUE(harness.StepUntil([&] { return main->currentStateIs() == GameMain::StateIs::IntoTheMouth; },
                                  60 * 120));
    BasePrinter* printer = MainSceneUI::instance()->printer();
    engine::Button* shareButton = printer->GetShareButton();
    ASSERT_NE(shareButton, nullptr);
    // Waits for both conditions, since the button can be visible before it accepts a click.
    ASSERT_TRUE(harness.StepUntil(
        [&] { return shareButton->sceneObject()->activeInHierarchy() && shareButton->interactable(); },
        60 * 60));
    harness.Step(30);
    Click(harness, *shareButton);

    MainSceneFormProvider* forms = MainSceneFormProvider::instance();
    ShareSelectForm* select = forms->shareSelectForm();
    ShareConfirmationForm* confirmation = forms->shareConfirmationForm();
    ASSERT_TRUE(harness.StepUntil([&] { return select->isInProgress(); }, 120)) << "two photos: the picker";
    // The reveal has to be seen starting before its end is awaited; a wait for "not revealing"
    // alone could succeed before the reveal has begun and let the click come too early.
    ASSERT_TRUE(harness.StepUntil([&] { return select->isRevealing(); }, 120));
    ASSERT_TRUE(harness.StepUntil([&] { return !select->isRevealing(); }, 120));
    harness.Step(10);
    Shot(harness, "share-flow-select");
    // The picker has a third slot, at index 2, which stays hidden when there are only two photos.
    EXPECT_FALSE(select->photos()[2].button->sceneObject()->activeSelf());

    // Picks the second photo rather than the first, so the comparison with screenshots()[1] below
    // would notice a form that ignores the choice.
    Click(harness, *select->photos()[1].button);
    ASSERT_TRUE(harness.StepUntil([&] { return confirmation->isInProgress(); }, 60));
    harness.Step(40);
    Shot(harness, "share-flow-confirm");
    EXPECT_EQ(confirmation->shareTexture(), photos->screenshots()[1]);
    Click(harness, *confirmation->buttonYes());
    ASSERT_TRUE(harness.StepUntil([&] { return !confirmation->isInProgress(); }, 120));

    // The share leaves a JSON file in the data folder whose "stream" entry is the path of the
    // picture. The test follows that path and decodes the file, which proves that the entry leads
    // to a real image of the photo's width.
    const std::filesystem::path folder = engine::Files::DataFolder() / engine::DesktopShareSheet::kFolderName;
    std::string intentText;
    ASSERT_TRUE(engine::Files::TryReadText(folder / engine::DesktopShareSheet::kIntentFileName, intentText));
    const nlohmann::json intent = nlohmann::json::parse(intentText);
    EXPECT_EQ(intent["text"], "#Morvella in Land's End\n");
    EXPECT_EQ(intent["subject"], "Morvella");
    engine::Bytes png;
    ASSERT_TRUE(engine::Files::TryReadBytes(intent["stream"].get<std::string>(), png));
    auto shared = engine::Texture2D::TryDecode(png);
    ASSERT_TRUE(shared) << "a PNG";
    EXPECT_EQ(shared->width(), 540);

    harness.Step(10);
    // The picker is still open after the share, and closing it is what leads on to the result
    // card.
    Click(harness, *select->closeButton());
    ASSERT_TRUE(harness.StepUntil([&] { return forms->stageResultForm()->isInProgress(); }, 600))
        << "the result card after the picker";

    // The receipt went to the local server: its JSON and its picture.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The upload depends on real time and not on game steps, so the limit is ten seconds on a
    // steady clock. Each round steps the game once and sleeps briefly to give the network time to
    // progress.
    while (server.requestCount() == 0 && std::chrono::steady_clock::now() < deadline) {
        harness.Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Exactly one upload is allowed, and the check has to stop the test here because front() on an
    // empty list is undefined.
    ASSERT_EQ(server.requestCount(), 1u);
    const test::ReceivedRequest request = server.requests().front();
    ASSERT_EQ(request.parts.size(), 2u);
    EXPECT_EQ(request.parts[0].name, "up_text");
    EXPECT_TRUE(nlohmann::json::accept(request.parts[0].content));
    EXPECT_EQ(request.parts[1].name, "up_image");
    // A PNG file begins with one non-text byte followed by the letters "PNG", so the comparison
    // starts at index 1.
    EXPECT_EQ(request.parts[1].content.substr(1, 3), "PNG");
    EndStage(harness);
    // The provider is shared by the whole process; clearing it keeps this test's language from
    // reaching a later one.
    LocalizationProvider::set_main(nullptr);
}

}  // namespace
}  // namespace morvella::testing
