// The debug menu's backend page on the embedded backend: a statistic sent (or not, for a
// value that is no whole number), a failure, logged out, and the player's statistics listed.

#include <gtest/gtest.h>

#include "devtools/DebugMenuControllerBase.h"
#include "devtools/DebugMenuPlayFab.h"
#include "online/OnlineTestKit.h"

namespace morvella::testing {
namespace {

// Drives the backend page through its own controls: the fixture builds each widget in code, hands
// them to the page as parts and then shows it with a controller that holds the dialog's canvas
// group. A test fires a button's click event, steps frames while the group is not interactable,
// and reads the outcome from the text area or the log. Tests that need an account call LogIn
// first, and failures come from an injector set on the embedded backend, which is cleared again at
// the end of the test.
class DebugMenuBackendTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        dialog = Make<engine::CanvasGroup>("Dialog");
        controller = Make<DebugMenuControllerBase>("Menu");
        controller->set_canvasGroup(dialog);
        parts.createAccountButton = Make<engine::Button>("Create");
        parts.statisticIdField = Make<engine::InputField>("Id");
        parts.statisticValueField = Make<engine::InputField>("Value");
        parts.sendStatisticButton = Make<engine::Button>("Send");
        parts.getStatisticButton = Make<engine::Button>("Get");
        auto* text = Make<engine::Text>("Result");
        // The fitter is added to the text's own object and pointed at that text, so Result() reads
        // back just what was written through the area.
        area = text->sceneObject()->AddComponent<TMPTextAreaSizeFitter>();
        area->set_target(text);
        parts.resultTextArea = area;
        page = Make<DebugMenuPlayFab>("Backend");
        page->set_parts(parts);
        page->Show(controller);
    }
    template <class T>
    T* Make(const char* name) {
        return engine::SceneObject::Create(name)->AddComponent<T>();
    }
    void LogIn() {
        bool done = false;
        helper->StartRoutine(
            MVPlayFabHelper::CreateAccount([&](bool ok, const std::string& id, auto*, auto*) {
                // Takes over ok, so a refused login never sets it and ends in the 600-frame limit
                // below.
                done = ok;
                Save()->set_playerID(id);
            }));
        ASSERT_TRUE(harness->StepUntil([&] { return done; }, 600));
    }
    /// Clicks and runs frames until the dialog is usable again.
    void Press(engine::Button* button) {
        button->onClick().Invoke();
        // The group goes off inside the click itself, so the loop can start at once. A click that
        // starts no request leaves the group on and costs no frame.
        for (int i = 0; i < 60 && !dialog->interactable(); ++i) harness->Step(1);
        EXPECT_TRUE(dialog->interactable());
    }
    std::string Result() const { return area->target()->text(); }

    engine::CanvasGroup* dialog = nullptr;
    DebugMenuControllerBase* controller = nullptr;
    DebugMenuPlayFab::Parts parts;
    TMPTextAreaSizeFitter* area = nullptr;
    DebugMenuPlayFab* page = nullptr;
};

TEST_F(DebugMenuBackendTest, SendingAStatisticShowsItsOutcome) {
    LogIn();
    parts.statisticIdField->set_text("HoopsCleared");
    struct Case {
        const char* name;
        const char* value;
        bool fail;
        const char* shown;
        bool blocks;
    };
    // The first two values are turned down before any request, so the dialog stays on and the text
    // stays empty: "abc" is no number and 99999999999 is above 2147483647. "12" and "13" both
    // parse, and only the injector makes their outcomes differ.
    const Case cases[] = {
        {"no whole number", "abc", false, "", false},
        {"past 32 bits", "99999999999", false, "", false},
        {"sent", "12", false, "Send statistic data : success", true},
        {"refused by the backend", "13", true, "Send statistic data : failed", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each row, so the text compared below cannot be left over from the row
        // before.
        area->target()->set_text("");
        embedded->set_failureInjector(
            [fail = c.fail](const std::string&,
                            const nlohmann::json&) -> std::optional<backend::BackendError> {
                if (fail) return Unavailable();
                return std::nullopt;
            });
        parts.statisticValueField->set_text(c.value);
        // Not done with Press, because the dialog's state has to be seen between the click and the
        // first frame.
        parts.sendStatisticButton->onClick().Invoke();
        EXPECT_EQ(dialog->interactable(), !c.blocks) << "off while the request runs";
        for (int i = 0; i < 60 && !dialog->interactable(); ++i) harness->Step(1);
        EXPECT_TRUE(dialog->interactable());
        EXPECT_EQ(Result(), c.shown);
    }
    embedded->set_failureInjector({});
    EXPECT_FALSE(area->target()->richText());
}

TEST_F(DebugMenuBackendTest, LoggedOutNothingIsWritten) {
    parts.statisticIdField->set_text("HoopsCleared");
    parts.statisticValueField->set_text("5");
    // A marker text: it must survive the click, which shows that neither a success nor a failure
    // is reported without a login.
    area->target()->set_text("before");
    Press(parts.sendStatisticButton);
    EXPECT_EQ(Result(), "before");
}

TEST_F(DebugMenuBackendTest, TheStatisticsListOneLineEach) {
    LogIn();
    // Gives one statistic an entry, so the list below has both kinds: isEntry is True for this one
    // and False for the untouched PeopleConnected.
    helper->StartRoutine(MVPlayFabHelper::UpdateStatistics({{"HoopsCleared", 4}}, {}));
    harness->Step(3);
    Press(parts.getStatisticButton);
    const std::string text = Result();
    EXPECT_NE(text.find("name : HoopsCleared, isEntry : True, position : 0(0)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("name : PeopleConnected, isEntry : False, position : 0(0)\n"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 13) << "one line per statistic";

    embedded->set_failureInjector(
        [](const std::string&, const nlohmann::json&) -> std::optional<backend::BackendError> {
            return Unavailable();
        });
    // Cleared so that the failure message can only come from the second press.
    harness->log().Clear();
    Press(parts.getStatisticButton);
    EXPECT_EQ(Result(), text) << "a failure leaves the area alone";
    EXPECT_TRUE(harness->log().Contains("Get statistics failed."));
    embedded->set_failureInjector({});
}

TEST_F(DebugMenuBackendTest, CreateAccountOnlyBlinksTheDialog) {
    parts.createAccountButton->onClick().Invoke();
    EXPECT_FALSE(dialog->interactable());
    harness->Step(1);
    EXPECT_TRUE(dialog->interactable());
    EXPECT_FALSE(MVPlayFabHelper::IsLoggedIn());
}

}  // namespace
}  // namespace morvella::testing
