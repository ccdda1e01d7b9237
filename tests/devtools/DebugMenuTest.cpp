// The map's debug menu: who can open it, the dialog's order of pages and camera, and what
// each page does to the save record: the receipt server's settings and test upload, the
// options, the progress shortcuts, the record shown and deleted, every coin collected.

#include <chrono>
#include <thread>

#include "devtools/DebugMenuOptions.h"
#include "devtools/DebugMenuProgress.h"
#include "devtools/DebugMenuReceipt.h"
#include "devtools/DebugMenuSaveData.h"
#include "devtools/DebugMenuTestKit.h"
#include "devtools/DebugMenuUtilities.h"
#include "devtools/MapSceneDebugMenuController.h"
#include "engine/core/Application.h"
#include "engine/platform/WebService.h"
#include "engine/render/Camera.h"
#include "engine/scene/Objects.h"
#include "engine/scene/TypeRegistry.h"
#include "online/BaseNotificationStatDataStore.h"
#include "online/MVPlayFabHelper.h"
#include "online/NotificationStatDataStore.h"
#include "online/ReceiptDataController.h"
#include "startup/FPSCounter.h"
#include "startup/GlobalSceneUI.h"
#include "support/TestCertificates.h"
#include "support/TestServer.h"

namespace morvella::testing {

/// Writes down its shows and hides into a shared list.
class RecordingPage : public DebugMenuComponentBase {
public:
    // The base call comes first because it stores the controller, which the page-order test reads
    // back through `controller()`. The journal must be set before the menu opens, since both
    // overrides use it unchecked.
    void Show(DebugMenuControllerBase* controller) override {
        DebugMenuComponentBase::Show(controller);
        journal->push_back("show " + sceneObject()->name());
    }
    void Hide() override { journal->push_back("hide " + sceneObject()->name()); }
    // Borrowed from the test that made the page and shared by its pages, so the order of entries
    // is the order of calls across them.
    std::vector<std::string>* journal = nullptr;
};
MV_REGISTER_COMPONENT(RecordingPage);

namespace {

using engine::Vector2;

// ---- who can open the menu ---------------------------------------------------------------

TEST_F(DebugMenuTest, PlayersCannotOpenTheMenuOnlyTheSwitchOrTheOptionLetsIt) {
    // Asks for the game's own asset by its path, so the answer does not depend on the settings the
    // fixture has already installed as main.
    auto committed = engine::Assets::Get<UserDebugSettings>("settings/UserDebugSettings");
    ASSERT_NE(committed, nullptr);
    EXPECT_FALSE(committed->enableDebugMenu()) << "the shipped switch is off";
    EXPECT_FALSE(committed->drawDebugLines());

    struct Case {
        const char* name;
        bool settingsSwitch;
        bool runOption;
        bool opens;
    };
    const Case cases[] = {
        {"default", false, false, false},
        {"the settings' switch", true, false, true},
        {"--debug-menu", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must run before the scene loads, because it clears the asset cache and puts a new main
        // settings object in place, which the menu is then judged by.
        Install({}, c.settingsSwitch);
        // The option is static and outlasts a pass, so it is written in each row, also when it is
        // false. The fixture's destructor resets it after the last row.
        UserDebugSettings::set_debugMenuForRun(c.runOption);
        EXPECT_EQ(UserDebugSettings::IsDebugMenuEnabled(), c.opens);
        ASSERT_TRUE(harness.Load("Map_UI").IsValid());
        engine::SceneObject::Create("Events")->AddComponent<engine::EventSystem>();
        harness.Step(2);
        auto* menu = engine::FindFirstObjectOfType<MapSceneDebugMenuController>(true);
        ASSERT_NE(menu, nullptr);
        engine::SceneObject* dialog = menu->dialogRoot();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(menu->triggerBtn(), nullptr);
        engine::SceneObject* trigger = menu->triggerBtn()->sceneObject();
        // The corner button itself is off when the menu is not allowed, so in the first row the
        // tap below lands where no active trigger stands.
        EXPECT_EQ(trigger->activeSelf(), c.opens);
        // The corner button: 10 to 110 across, 165 to 265 down of 1080 x 1920, on a 540 x 960 screen.
        harness.Tap({30, 852});
        harness.Step(1);
        EXPECT_EQ(dialog->activeSelf(), c.opens) << "a click at the corner";
        if (c.opens) {
            // The point is measured from the bottom left at half the layout's size: x 30 is 60 in
            // the layout, between 10 and 110; y 852 is 960 - 852 = 108 from the top, so 216 in the
            // layout, between 165 and 265.
            harness.Tap({30, 852});
            harness.Step(1);
            EXPECT_FALSE(dialog->activeSelf()) << "a second click closes it";
        }
    }
}

// ---- the controller ----------------------------------------------------------------------

TEST_F(DebugMenuTest, PagesShowInOrderThenTheCameraFreezesAndCloseUndoesItInOrder) {
    // The fixture installs settings with the switch off, so the run option is what enables the
    // menu in this test.
    UserDebugSettings::set_debugMenuForRun(true);
    auto* camera = Make<RecordingCameraController>("Map Camera");  // another scene's single instance
    std::vector<std::string> journal;
    // Gives the page its journal as soon as it is made, before the menu exists and can show it.
    auto page = [&](const char* name) {
        auto* p = Make<RecordingPage>(name);
        p->journal = &journal;
        return p;
    };
    RecordingPage* first = page("first");
    RecordingPage* gone = page("gone");
    RecordingPage* last = page("last");
    auto* menu = Make<MapSceneDebugMenuController>("Menu");
    auto* trigger = Make<engine::Button>("Trigger");
    engine::SceneObject* dialog = engine::SceneObject::Create("Dialog");
    menu->set_parts(trigger, nullptr, dialog);
    menu->set_components({first, gone, last});
    // Destroyed after the list was handed over, so the menu still holds an entry for this page and
    // has to pass over it both when opening and when closing.
    engine::Destroy(gone->sceneObject());
    harness.Step(1);
    EXPECT_FALSE(dialog->activeSelf()) << "hidden at start";

    Click(trigger);
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_EQ(journal, (std::vector<std::string>{"show first", "show last"}))
        << "the missing page is skipped";
    EXPECT_EQ(camera->calls, std::vector<bool>{false});
    EXPECT_EQ(first->controller(), menu);
    // Only the journal is emptied, so the next comparison sees the hides alone. The camera's list
    // keeps growing, which is why the last check expects false from the opening followed by true
    // from the closing.
    journal.clear();
    Click(trigger);
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_EQ(journal, (std::vector<std::string>{"hide first", "hide last"}));
    EXPECT_EQ(camera->calls, (std::vector<bool>{false, true}));
}

TEST_F(DebugMenuTest, ReloadSavesTheCachedRecordFirst) {
    // This test sets up no scene-change service, so the reload logs an error with this text.
    // Announcing it beforehand keeps the harness from treating it as a failure.
    harness.ExpectErrors("no scene-change service");
    auto* menu = Make<MapSceneDebugMenuController>("Menu");
    // Changes the cached record and nothing else. The test never saves, so finding 42 in the file
    // below means that the reload click wrote it.
    Save()->set_stageAdsCountTillNext(42);
    menu->HandleReloadClick();
    EXPECT_EQ(FileRecord()->stageAdsCountTillNext(), 42);
}

// ---- receipt-server page -----------------------------------------------------------------

class DebugMenuReceiptTest : public DebugMenuTest {
protected:
    DebugMenuReceiptTest() {
        // The test server speaks https with a certificate made for the tests, so the web service
        // needs the matching CA file before the first upload.
        engine::WebService::Main().SetCaFile(test::TestCertificates::Shared().caFile());
        server.Post("/upload.php", [](const httplib::Request&, httplib::Response& r) {
            // A header of the test's own: finding it in the page's result text proves that the
            // response headers are shown along with the body.
            r.set_header("X-Receipt", "kept");
            r.set_content("ok", "text/plain");
        });
        server.Start();
        engine::SceneObject* eye = engine::SceneObject::Create("Main Camera");
        eye->set_tag("MainCamera");
        eye->AddComponent<engine::Camera>();
        parts.group = Make<engine::CanvasGroup>("Group");
        parts.toggleEnableReceipt = Make<engine::Toggle>("Enable");
        parts.inputURL = Make<engine::InputField>("URL");
        parts.inputUploadLocation = Make<engine::InputField>("Upload");
        parts.inputFormTextField = Make<engine::InputField>("TextField");
        parts.inputFormImageField = Make<engine::InputField>("ImageField");
        parts.buttonToTest = Make<engine::Button>("Test");
        parts.textToShowResult = Make<engine::Text>("Result");
        parts.buttonToGenerateDummyJson = Make<engine::Button>("Dummy");
        parts.textToShowDummyJson = Area("DummyJson");
        page = Make<DebugMenuReceipt>("Receipt");
        page->set_parts(parts);
    }
    /// Presses the test button and runs frames until the page is usable again.
    void Test(bool answered = true) {
        Click(parts.buttonToTest);
        // With `answered` false the page refuses inside the click itself and sends nothing, so the
        // group is already usable again here and there is no "off" state to check.
        if (answered) {
            EXPECT_FALSE(parts.group->interactable()) << "off until the answer";
        }
        // The answer comes over a real socket in wall-clock time, while `Step` advances the game's
        // frames. The loop therefore pairs each frame with a short sleep, and the ten-second limit
        // turns a lost answer into a failed check below instead of a hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (page->uploading() && std::chrono::steady_clock::now() < deadline) {
            harness.Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(parts.group->interactable());
    }

    test::TestServer server{test::TestCertificates::Shared()};
    DebugMenuReceipt::Parts parts;
    DebugMenuReceipt* page = nullptr;
};

TEST_F(DebugMenuReceiptTest, EditsReachTheRecordOnlyWhenThePageHides) {
    Save()->set_receiptServerURL(server.url("/"));
    // No menu owns the page in these tests, so `Show` has to work with a null controller.
    page->Show(nullptr);
    EXPECT_EQ(parts.inputURL->text(), server.url("/"));
    // The record in the private data folder starts with its defaults, and this is the default name
    // of the text field.
    EXPECT_EQ(parts.inputFormTextField->text(), "up_text");
    EXPECT_TRUE(parts.toggleEnableReceipt->isOn());

    parts.inputURL->set_text("https://elsewhere.invalid/");
    parts.inputFormImageField->set_text("picture");
    parts.toggleEnableReceipt->set_isOn(false);
    EXPECT_EQ(Save()->receiptServerURL(), server.url("/")) << "not yet";
    // The input already shows the other address while the record still holds the server's. The one
    // request counted below proves that the upload takes its address from the record, not from the
    // input.
    Test();
    EXPECT_EQ(server.requestCount(), 1u) << "the address saved before";

    page->Hide();
    EXPECT_EQ(Save()->receiptServerURL(), "https://elsewhere.invalid/");
    EXPECT_EQ(Save()->formImageField(), "picture");
    EXPECT_FALSE(Save()->isEnableReceipt());
    EXPECT_EQ(FileRecord()->receiptServerURL(), "https://elsewhere.invalid/") << "saved at the hide";
    // A bound handler would set `uploading` during the click, as `Test` relies on, so checking
    // straight afterwards without running a frame is enough.
    Click(parts.buttonToTest);
    EXPECT_FALSE(page->uploading()) << "the hide took the handlers off";
}

TEST_F(DebugMenuReceiptTest, TheTestSendsTheDummyJsonAndThePictureAsTwoRawFields) {
    // Saved without a final slash, unlike in the other receipt tests. The request must still
    // arrive at "/upload.php", so the page has to supply the slash when it joins the two.
    Save()->set_receiptServerURL(server.url(""));
    page->Show(nullptr);
    Click(parts.buttonToGenerateDummyJson);
    const std::string json = parts.textToShowDummyJson->target()->text();
    // `rfind` with position 0 can match at the very start only, so this is a "starts with" test:
    // it fixes the indentation and the first key together.
    ASSERT_EQ(json.rfind("{\n  \"userAgent\": ", 0), 0u) << "indented, in the receipt's key order: " << json;
    EXPECT_TRUE(nlohmann::json::parse(json).contains("eatenScoreColumns"));
    Test();
    ASSERT_EQ(server.requestCount(), 1u);
    const test::ReceivedRequest request = server.requests().front();
    EXPECT_EQ(request.path, "/upload.php");
    ASSERT_EQ(request.parts.size(), 2u);
    EXPECT_EQ(request.parts[0].name, "up_text");
    EXPECT_EQ(request.parts[0].fileName, "") << "a raw field";
    // The upload must carry exactly the text on screen, so the page sends the generated JSON as it
    // stands and does not build a second one.
    EXPECT_EQ(request.parts[0].content, json);
    EXPECT_EQ(request.parts[1].name, "up_image");
    EXPECT_EQ(request.parts[1].fileName, "");
    // A PNG file begins with one non-text byte followed by the letters "PNG", hence three
    // characters from index 1.
    EXPECT_EQ(request.parts[1].content.substr(1, 3), "PNG");
    EXPECT_NE(parts.textToShowResult->text().find("X-Receipt: kept"), std::string::npos)
        << parts.textToShowResult->text();
    EXPECT_TRUE(harness.log().Contains("URL: " + server.url("/upload.php")));
    EXPECT_TRUE(harness.log().Contains("Json: {"));
}

TEST_F(DebugMenuReceiptTest, RefusedAndFailedTestsShowWhyAndFreeThePage) {
    struct Case {
        const char* name;
        std::string url;
        std::string textField;
        // Text that the result must contain. An empty string is found in any text, so the last row
        // relies on the separate check that the result is not empty.
        const char* shown;
        bool answered;  // by the web layer, a frame or more later
    };
    // The first two rows are refused by the page before anything is sent. The third passes those
    // checks and fails while connecting, so its error arrives later through the web layer. In all
    // three the server must count no request.
    const Case cases[] = {
        {"plain http", "http://127.0.0.1:" + std::to_string(server.port()) + "/", "up_text", "not https://",
         false},
        {"a line break in a field name", server.url("/"), "up\r\ntext", "field name", false},
        {"nothing listening", "https://127.0.0.1:" + std::to_string(test::TestServer::ClosedPort()) + "/",
         "up_text", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The query stands in for private data in an address: the reason may be shown and the
        // address logged, but "secret" must not reach the log.
        Save()->set_receiptServerURL(c.url + "?token=secret");
        // Written again for each row, or the line break from the second row would stay in the
        // record and the third would be refused before it tried to connect.
        Save()->set_formTextField(c.textField);
        page->Show(nullptr);
        // Emptied so that a message left by the previous row cannot satisfy the checks below.
        parts.textToShowResult->set_text("");
        Test(c.answered);
        EXPECT_EQ(server.requestCount(), 0u);
        EXPECT_FALSE(parts.textToShowResult->text().empty()) << "the reason or the web layer's error";
        EXPECT_NE(parts.textToShowResult->text().find(c.shown), std::string::npos)
            << parts.textToShowResult->text();
        EXPECT_FALSE(harness.log().Contains("secret")) << "the address is logged redacted";
        // Hiding copies the inputs back into the record, so the next row must set its values after
        // this call and before its own `Show`. It also takes the handlers off before they are
        // bound again.
        page->Hide();
    }
}

// ---- options page ------------------------------------------------------------------------

class DebugMenuOptionsTest : public DebugMenuTest {
protected:
    DebugMenuOptionsTest() {
        parts.showAds = Make<engine::Toggle>("ShowAds");
        parts.stageAdsCount = Make<engine::InputField>("StageAds");
        parts.transitionAdsCount = Make<engine::InputField>("TransitionAds");
        parts.enableTouchEffect = Make<engine::Toggle>("TouchEffect");
        parts.isFpsCounterEnable = Make<engine::Toggle>("Fps");
        parts.toggleOnlineServices = Make<engine::Toggle>("Online");
        parts.toggleDebugLog = Make<engine::Toggle>("Log");
        page = Make<DebugMenuOptions>("Options");
        page->set_parts(parts);
    }
    // The log switch belongs to the application and not to the record or the page, so a test that
    // leaves it off would silence the tests after it. The destructor restores it even when an
    // assertion ends the test early.
    ~DebugMenuOptionsTest() override { engine::Application::set_logEnabled(true); }
    DebugMenuOptions::Parts parts;
    DebugMenuOptions* page = nullptr;
};

TEST_F(DebugMenuOptionsTest, EachControlShowsTheRecordAndWritesItAtOnce) {
    auto* counterObject = engine::SceneObject::Create("FPS");
    // Starts inactive, so that finding it active later can only be the work of the page's counter
    // toggle.
    counterObject->SetActive(false);
    auto* counter = counterObject->AddComponent<FPSCounter>();
    auto* ui = engine::SceneObject::Create("GlobalCanvas")->AddComponent<GlobalSceneUI>();
    // Fills the reference field by name: "FPS" is looked up among the objects passed in, and the
    // component found on that object becomes the counter.
    ReadWithRefs({{"_fpsCounter", "FPS"}}, *ui, {counterObject});
    ASSERT_EQ(ui->fpsCounter(), counter);

    // Points at the cached record that the page edits, so the checks below see each change without
    // asking for the record again.
    auto save = Save();
    save->set_stageAdsCountTillNext(7);
    save->set_enableOnlineServices(true);
    // The log toggle mirrors this application switch, so turning it off here is what makes the
    // toggle show off after `Show`.
    engine::Application::set_logEnabled(false);
    page->Show(nullptr);
    EXPECT_FALSE(parts.showAds->isOn());
    EXPECT_EQ(parts.stageAdsCount->text(), "7");
    EXPECT_EQ(parts.transitionAdsCount->text(), "3");
    EXPECT_TRUE(parts.enableTouchEffect->isOn());
    EXPECT_FALSE(parts.isFpsCounterEnable->isOn());
    EXPECT_TRUE(parts.toggleOnlineServices->isOn());
    EXPECT_FALSE(parts.toggleDebugLog->isOn());
    EXPECT_EQ(save->stageAdsCountTillNext(), 7) << "showing changes nothing";

    // Setting a control from code raises its change handler, as a player's input would. The record
    // is checked on the next line with no frame between, which is what "at once" means here.
    parts.showAds->set_isOn(true);
    EXPECT_TRUE(save->isEnabledAds());
    parts.enableTouchEffect->set_isOn(false);
    EXPECT_FALSE(save->enableTouchEffect());
    parts.isFpsCounterEnable->set_isOn(true);
    EXPECT_TRUE(save->isFpsCounterEnable());
    EXPECT_TRUE(counterObject->activeSelf()) << "the global counter follows";
    parts.toggleOnlineServices->set_isOn(false);
    EXPECT_FALSE(save->enableOnlineServices());
    parts.toggleDebugLog->set_isOn(true);
    EXPECT_TRUE(engine::Application::logEnabled());
    parts.transitionAdsCount->set_text("9");
    EXPECT_EQ(save->transitionAdsCountTillNext(), 9);
    EXPECT_FALSE(FileRecord()->isEnabledAds()) << "the file waits for the next save";
    SaveDataStream::SaveCachedData();
    EXPECT_TRUE(FileRecord()->isEnabledAds());
}

// A refused text leaves the 10 in place. "12a" has a trailing letter, " 4" a leading space, the
// empty text no digits, and 99999999999 exceeds the 32-bit maximum of 2147483647, which is itself
// accepted. A sign is allowed, so "+4" gives 4 and "-3" gives -3.
TEST_F(DebugMenuOptionsTest, ACountIsTakenOnlyAsAWholeNumberOf32Bits) {
    page->Show(nullptr);
    struct Case {
        const char* text;
        int expected;
    };
    // Each row starts from 10.
    for (const Case& c : {Case{"12a", 10}, Case{"-3", -3}, Case{"99999999999", 10}, Case{"", 10},
                          Case{" 4", 10}, Case{"+4", 4}, Case{"2147483647", 2147483647}}) {
        // Without this reset a refused row would be compared with whatever the last accepted row
        // left, such as -3 before "99999999999".
        Save()->set_stageAdsCountTillNext(10);
        parts.stageAdsCount->set_text(c.text);
        EXPECT_EQ(Save()->stageAdsCountTillNext(), c.expected) << "'" << c.text << "'";
    }
}

TEST_F(DebugMenuOptionsTest, TwoOpensBindEachHandlerOnce) {
    page->Show(nullptr);
    page->Show(nullptr);
    // Remove-then-add leaves one registration per control and handler.
    auto registrations = [&](engine::Component* control, auto method) {
        // `Forget` takes out one registration and returns zero once none is left, so the loop
        // counts by removing. A pair can therefore be counted once only; a second count would give
        // 0. Had the second `Show` added without removing, the result would be 2.
        int n = 0;
        const std::string key = ControlListenerRegistry::KeyOf(method);
        while (ControlListenerRegistry::Forget(control, page, key) != 0) ++n;
        return n;
    };
    EXPECT_EQ(registrations(parts.showAds, &DebugMenuOptions::OnChangedShowAds), 1);
    EXPECT_EQ(registrations(parts.stageAdsCount, &DebugMenuOptions::OnChangedStageAdsCount), 1);
    EXPECT_EQ(registrations(parts.toggleDebugLog, &DebugMenuOptions::OnChangedDebugLog), 1);
}

}  // namespace
}  // namespace morvella::testing
