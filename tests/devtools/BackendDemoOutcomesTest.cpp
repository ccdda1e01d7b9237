// What the other backend demos show and send on the demos' own client: the around-player
// lines, seven random statistics in one request, a rename (the sample name for an empty
// field), a board read without drop-down or entries, throw-away accounts, and the test login
// that needs its id from the environment.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "devtools/CreateAccountDemo.h"
#include "devtools/GetAroundPlayerPositionDemo.h"
#include "devtools/PlayFabDemoUtility.h"
#include "devtools/PlayFabLoginTest.h"
#include "devtools/ReceiveMultiStatDemo2.h"
#include "devtools/SendMultiStatDemo.h"
#include "devtools/UpdateAccountNameDemo.h"
#include "engine/platform/Files.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "online/backend/EmbeddedBackend.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

// Each test gets an embedded backend on a demo.json of its own and installs it as the client the
// demos use. The fixture keeps a second hold on it, so a test can slow its replies, make calls
// fail, or read back what a demo stored. TearDown takes it out again, since the installed client
// is shared state that would otherwise reach the next test.
class BackendDemoOutcomesTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = std::make_shared<backend::EmbeddedBackend>(harness.dataFolder() / "demo.json");
        PlayFabDemoUtility::Install(backend);
    }
    void TearDown() override { PlayFabDemoUtility::Install(nullptr); }

    /// A demo of type `type` with the fields of `fields`; each name in `labels` is a child
    /// with a Text, which a field can name as "./<name>".
    engine::SceneObject* Build(const std::string& type, nlohmann::json fields,
                               std::initializer_list<const char*> labels = {}) {
        // The type sits in the same flat JSON object as the fields, so {"displayText": "./Result"}
        // becomes one component entry. `fields` is a copy, and the caller's object stays as it
        // was.
        fields["type"] = type;
        nlohmann::json children = nlohmann::json::array();
        // A path such as "./Result" needs a child of that name to point at. The innermost braces
        // form the object {"type": "Text"} and the pair around them the one-element list that
        // holds it.
        for (const char* label : labels)
            children.push_back({{"name", label}, {"components", {{{"type", "Text"}}}}});
        // json::array is spelled out for the single component because a braced list with one JSON
        // value in it can be taken as a copy of that value instead of a list.
        return engine::Instantiate(std::make_shared<engine::Template>(nlohmann::json{
            {"name", type}, {"components", nlohmann::json::array({fields})}, {"children", children}}));
    }
    // The child must be one of the `labels` given to Build, as the chain goes straight through to
    // its Text without a check.
    static std::string TextOf(engine::SceneObject* root, const char* child) {
        return root->transform().Find(child)->sceneObject()->GetComponent<engine::Text>()->text();
    }
    /// Logs the demos' client in and gives its account a name and a "Test_1" value.
    void LogInWithAValue(const std::string& name, int value) {
        // The ASSERT below needs a void function, because on failure it returns from this helper.
        // It also makes sure that the two updates are sent for a logged-in account.
        PlayFabDemoUtility::Login();
        harness.Step(2);
        ASSERT_TRUE(backend->IsClientLoggedIn());
        // Both updates go out without callbacks, so the two steps that follow are what gives them
        // time to land before a demo reads them.
        backend->UpdateUserTitleDisplayName({name}, nullptr, nullptr);
        backend->UpdatePlayerStatistics({{{"Test_1", value}}}, nullptr, nullptr);
        harness.Step(2);
    }

    // Declared before `backend`, so it is built first and destroyed last: the backend's file lies
    // in the harness's data folder.
    Harness harness{{.privateDataFolder = true}};
    std::shared_ptr<backend::EmbeddedBackend> backend;
};

// With a single player on the board the line is position 0, the name and the value, as in "0 :
// Ann#1A2B3 : 42".
TEST_F(BackendDemoOutcomesTest, AroundPlayerShowsPositionNameAndValue) {
    LogInWithAValue("Ann", 42);
    engine::SceneObject* root =
        Build("GetAroundPlayerPositionDemo", {{"displayText", "./Result"}}, {"Result"});
    root->GetComponent<GetAroundPlayerPositionDemo>()->OnClick();
    // The label starts out empty, so its first text is the sign that the reply has arrived.
    ASSERT_TRUE(harness.StepUntil([&] { return !TextOf(root, "Result").empty(); }, 30));
    // The backend keeps names with a six-character suffix of its own ("#1A2B3").
    const std::string shown = TextOf(root, "Result");
    // The test can't know the suffix, so it compares the two ends of the line and leaves the
    // middle open.
    EXPECT_TRUE(shown.starts_with("0 : Ann#") && shown.ends_with(" : 42\n")) << shown;
    EXPECT_TRUE(harness.log().Contains("Received the around player"));
}

TEST_F(BackendDemoOutcomesTest, SendMultiStatSendsSevenValuesInRangeAndIsFreeAtOnce) {
    // Logging in while replies are still quick leaves the click with just the statistics to send.
    // With the latency already raised, the login would be held back too and could outlast the
    // limit of 5 below.
    PlayFabDemoUtility::Login();
    harness.Step(2);
    backend->set_latencyPolls(20);
    engine::SceneObject* root =
        Build("SendMultiStatDemo", {{"elapsed", "./Elapsed"}, {"score", "./Score"}}, {"Elapsed", "Score"});
    auto* demo = root->GetComponent<SendMultiStatDemo>();
    demo->OnClick();
    ASSERT_TRUE(harness.StepUntil([&] { return !demo->isRunning(); }, 5));
    EXPECT_GT(backend->pendingCount(), 0u) << "free again right after sending, before the reply";
    EXPECT_TRUE(TextOf(root, "Elapsed").empty());
    ASSERT_TRUE(harness.StepUntil([&] { return !TextOf(root, "Elapsed").empty(); }, 60));
    EXPECT_TRUE(TextOf(root, "Elapsed").ends_with("ms"));

    // The score label holds one line for each value sent, numbered from 1. For "Ranking_3" the
    // name has 9 characters, so the number is read from index 10, just past the colon.
    std::istringstream lines(TextOf(root, "Score"));
    std::string line;
    int k = 0;
    std::map<std::string, int> sent;
    while (std::getline(lines, line)) {
        ++k;
        const std::string name = "Ranking_" + std::to_string(k);
        ASSERT_TRUE(line.starts_with(name + ":")) << line;
        const int value = std::stoi(line.substr(name.size() + 1));
        EXPECT_GE(value, SendMultiStatDemo::kLeast);
        EXPECT_LE(value, SendMultiStatDemo::kMost);
        sent[name] = value;
    }
    // The loop accepts any number of lines as long as they are in order, so the count has to be
    // checked on its own.
    EXPECT_EQ(k, 7);
    // Comparing whole maps also catches a statistic that was stored but not shown, or the other
    // way round.
    std::map<std::string, int> stored;
    backend->GetPlayerStatistics(
        {},
        [&](const backend::GetPlayerStatisticsResult& reply) {
            for (const auto& s : reply.Statistics) stored[s.StatisticName] = s.Value;
        },
        nullptr);
    // More steps than the 20 polls of latency, so that the reply has filled `stored` before it is
    // compared. The callback writes to this local by reference.
    harness.Step(25);
    EXPECT_EQ(stored, sent);
}

TEST_F(BackendDemoOutcomesTest, RenameTakesTheTypedNameOrTheSample) {
    struct Row {
        const char* name;
        bool field;
        const char* typed;
        const char* expected;
    };
    // An empty field and a missing one are separate cases in the demo's input but must end in the
    // same sample name.
    const Row rows[] = {
        {"a typed name", true, "Bea", "Bea"},
        {"an empty field", true, "", UpdateAccountNameDemo::kSampleName},
        {"no field", false, "", UpdateAccountNameDemo::kSampleName},
    };
    // The rows share one backend and its login, so every pass renames the same account and the
    // file still holds exactly one.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* demo = engine::SceneObject::Create("Rename")->AddComponent<UpdateAccountNameDemo>();
        if (row.field) {
            auto* field = engine::SceneObject::Create("Name")->AddComponent<engine::InputField>();
            field->set_text(row.typed);
            demo->set_nameInputField(field);
        }
        // The second and third rows end in the same stored name. Clearing the log makes the
        // message below prove that this row's click sent a rename.
        harness.log().Clear();
        demo->OnClick();
        ASSERT_TRUE(harness.StepUntil([&] { return !demo->isRunning(); }, 30));
        harness.Step(3);
        EXPECT_TRUE(harness.log().Contains("Updated display name"));
        // The demo's own account, the only one on its file, carries the name.
        std::string stored;
        // Reading the backend's file checks what was stored, not what the demo reports. A missing
        // displayName is read as "", which fails the comparison instead of throwing.
        ASSERT_TRUE(engine::Files::TryReadText(backend->file(), stored));
        const auto accounts = nlohmann::json::parse(stored).at("accounts");
        ASSERT_EQ(accounts.size(), 1u);
        const std::string name = accounts[0].value("displayName", "");
        // The "#" closes the name: "Bea#" matches "Bea" with its suffix but not a longer name such
        // as "Beate".
        EXPECT_TRUE(name.starts_with(std::string(row.expected) + "#"))
            << name << " (with the backend's suffix)";
    }
}

TEST_F(BackendDemoOutcomesTest, BoardReadWithoutDropDownOrEntries) {
    // Without a drop-down the board is "Ranking_0"; with no entries the lines stay as they were.
    engine::SceneObject* root = Build("ReceiveMultiStatDemo2",
                                      {{"elapsed", "./Elapsed"}, {"score", "./Score"}}, {"Elapsed", "Score"});
    // A marker text tells a label that was left alone from one that was cleared; both would look
    // the same if it started empty.
    root->transform().Find("Score")->sceneObject()->GetComponent<engine::Text>()->set_text("before");
    auto* demo = root->GetComponent<ReceiveMultiStatDemo2>();
    demo->OnClick();
    ASSERT_TRUE(harness.StepUntil([&] { return !demo->isRunning(); }, 30));
    EXPECT_TRUE(TextOf(root, "Elapsed").ends_with("ms"));
    EXPECT_EQ(TextOf(root, "Score"), "before");
    // The first click has logged the demo's client in, so this value belongs to that account. The
    // account was given no display name, which is why nothing stands between the colons of "0::7".
    backend->UpdatePlayerStatistics({{{"Ranking_0", 7}}}, nullptr, nullptr);
    harness.Step(2);
    demo->OnClick();
    ASSERT_TRUE(harness.StepUntil([&] { return !demo->isRunning(); }, 30));
    EXPECT_EQ(TextOf(root, "Score"), "0::7\n");
}

TEST_F(BackendDemoOutcomesTest, CreateAccountShowsItsNextIdAndMakesAnAccountPerClick) {
    harness.ExpectErrors("");
    engine::SceneObject* root = Build("CreateAccountDemo", {{"guidText", "./Guid"}}, {"Guid"});
    auto* demo = root->GetComponent<CreateAccountDemo>();
    harness.Step(1);
    // 36 characters is the usual text form of a GUID: 32 hex digits and 4 hyphens.
    const std::string first = demo->guid();
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(TextOf(root, "Guid"), first) << "the next throw-away id is shown";
    // The next id is drawn inside the click itself. The checks come before any step, so a second
    // click needn't wait for the reply to get a new id.
    demo->OnClickCreate();
    EXPECT_NE(demo->guid(), first);
    EXPECT_EQ(TextOf(root, "Guid"), demo->guid());
    harness.Step(3);
    EXPECT_TRUE(harness.log().Contains("PlayFab APIコールが成功しましたよ！"));

    // An empty optional lets a call through, and a default error fails it. Just the login is hit,
    // which is enough to bring out the demo's failure message.
    backend->set_failureInjector([](const std::string& operation, const nlohmann::json&) {
        std::optional<backend::BackendError> error;
        if (operation == "LoginWithCustomID") error = backend::BackendError{};
        return error;
    });
    demo->OnClickCreate();
    harness.Step(3);
    EXPECT_TRUE(harness.log().Contains("PlayFab APIコールが失敗しましたよ！"));
}

TEST_F(BackendDemoOutcomesTest, TheTestLoginNeedsItsIdFromTheEnvironment) {
    const std::string secret = "27182818";
    for (bool set : {false, true}) {
        SCOPED_TRACE(set ? "with the variable" : "without it");
        // The variable is set or removed before the component exists, so the component sees the
        // right state whenever it reads it. The 1 makes setenv replace a value left by the shell.
        if (set)
            setenv(PlayFabLoginTest::kCustomIdVariable, secret.c_str(), 1);
        else
            unsetenv(PlayFabLoginTest::kCustomIdVariable);
        harness.log().Clear();
        // Starts the pass logged out, so that the login state checked below can come from this
        // pass's click alone.
        backend->ForgetAllCredentials();
        auto* login = engine::SceneObject::Create("Login")->AddComponent<PlayFabLoginTest>();
        harness.Step(1);
        EXPECT_EQ(login->hasCustomId(), set);
        EXPECT_EQ(harness.log().Count("set MORVELLA_DEMO_CUSTOM_ID"), set ? 0 : 1);
        // Press and release fall in different steps, so the component gets a frame with the button
        // down and one with it up.
        harness.MouseButton(0, true, {10, 10});
        harness.Step(1);
        harness.MouseButton(0, false, {10, 10});
        harness.Step(3);
        EXPECT_EQ(backend->IsClientLoggedIn(), set) << "nothing is sent without the id";
        EXPECT_EQ(harness.log().Contains("Complete Logged in"), set);
        // The id must not turn up in any log line, neither when it is read nor when the login
        // succeeds.
        for (const auto& line : harness.log().lines())
            EXPECT_EQ(line.message.find(secret), std::string::npos);
        // The component goes before the next pass, which would otherwise have two of them reacting
        // to one click.
        engine::Destroy(login->sceneObject());
        harness.Step(1);
    }
    // The environment belongs to the whole process, so a value left here would reach the tests
    // that run later.
    unsetenv(PlayFabLoginTest::kCustomIdVariable);
}

}  // namespace
}  // namespace morvella::testing
