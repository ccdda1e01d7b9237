// The backend demos on a client of their own: the throw-away login and its 10-s limit, the
// ranking send with its stuck state after a time-out, the seven parallel board reads, the
// statistics read, and the helpers that make outside text safe for a log.

#include <gtest/gtest.h>

#include <filesystem>

#include "devtools/DevTextHelpers.h"
#include "devtools/PlayFabDemoUtility.h"
#include "devtools/ReceiveMultiStatDemo.h"
#include "devtools/ReceiveRankingDemo.h"
#include "devtools/SendRankingDemo.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "online/backend/EmbeddedBackend.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

// The demos here are built one by one with Make and wired through their setters, without a scene
// or template. The fixture's backend is the client they use unless a test installs another, and
// its latency setting stands in for a backend that doesn't answer.
class BackendDemosTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = std::make_shared<backend::EmbeddedBackend>(harness.dataFolder() / "demo.json");
        PlayFabDemoUtility::Install(backend);
    }
    void TearDown() override { PlayFabDemoUtility::Install(nullptr); }

    template <class T>
    T* Make(const char* name) {
        return engine::SceneObject::Create(name)->AddComponent<T>();
    }
    engine::Text* Label(const char* name) { return Make<engine::Text>(name); }

    Harness harness{{.privateDataFolder = true}};
    std::shared_ptr<backend::EmbeddedBackend> backend;
};

// LoginProcess answers once: at once when logged in, the frame the login lands, or false
// after 10 s of unscaled time with a silent backend.
TEST_F(BackendDemosTest, LoginProcessAnswersOnceWithinTheLimit) {
    // `framesAtMost` counts frames of one second each, so for the silent backend it is also a
    // limit in seconds.
    struct Case {
        const char* name;
        int latencyPolls;
        bool alreadyIn;
        bool expected;
        int framesAtMost;
    };
    // With 100000 polls of latency no reply can come within the frames the loop allows, so only
    // the time limit can end that case. Its 20 frames leave room above the 10 s.
    const Case cases[] = {
        {"answered", 1, false, true, 3},
        {"already logged in", 1, true, true, 1},
        {"silent backend", 100000, false, false, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file for each case keeps the accounts of one from showing up in the next.
        auto fresh = std::make_shared<backend::EmbeddedBackend>(harness.dataFolder() /
                                                                (std::string(c.name) + ".json"));
        PlayFabDemoUtility::Install(fresh);
        // This login runs before the case's latency is set, so it lands within the two steps
        // whatever the row says.
        if (c.alreadyIn) {
            PlayFabDemoUtility::Login();
            harness.Step(2);
            ASSERT_TRUE(fresh->IsClientLoggedIn());
        }
        fresh->set_latencyPolls(c.latencyPolls);
        auto* host = Make<engine::Text>("host");
        int calls = 0;
        // Starts as the opposite of what is expected, so the comparison fails if the callback
        // never runs.
        bool answer = !c.expected;
        int frames = 0;
        host->StartRoutine(PlayFabDemoUtility::LoginProcess([&](bool ok) { answer = ok, ++calls; }));
        // The cap ends the loop for a process that never answers; `calls` is then still 0 and the
        // check below reports it.
        while (calls == 0 && frames < 200) {
            harness.Step(1, 1.0);  // a second a frame
            ++frames;
        }
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(answer, c.expected);
        EXPECT_LE(frames, c.framesAtMost);
        // A few more frames give a second answer the chance to show itself, for example from a
        // reply that came after the first.
        harness.Step(3);
        EXPECT_EQ(calls, 1) << "answers only once";
    }
}

// Each logged-out login makes a new account on the demo backend, never on the game's.
TEST_F(BackendDemosTest, EveryLoggedOutLoginMakesAnAccountOnTheDemosOwnFile) {
    // Without an installed client the demos open one on their own file, which is what this test is
    // about.
    PlayFabDemoUtility::Install(nullptr);
    for (int i = 0; i < 2; ++i) {
        PlayFabDemoUtility::Login();
        harness.Step(2);
        EXPECT_TRUE(harness.log().Contains("Complete logged in"));
        PlayFabDemoUtility::Client().ForgetAllCredentials();
    }
    EXPECT_TRUE(std::filesystem::exists(harness.dataFolder() / PlayFabDemoUtility::kBackendFile));
    EXPECT_FALSE(std::filesystem::exists(harness.dataFolder() / backend::EmbeddedBackend::kFileName));
    // The log isn't cleared between the passes, so the check inside the loop would hold in the
    // second pass through the first one's message. The count shows that both logins completed.
    EXPECT_EQ(harness.log().Count("Complete logged in"), 2);
}

TEST_F(BackendDemosTest, SendRankingReadsAWholeNumberAndStaysStuckAfterATimeOut) {
    auto* demo = Make<SendRankingDemo>("demo");
    // No field at all sends 100, while a field whose text is no number sends 0.
    EXPECT_EQ(demo->ValueToSend(), 100) << "no field";
    auto* field = Make<engine::InputField>("field");
    demo->set_scoreInputField(field);
    struct Case {
        const char* text;
        int expected;
    };
    // The whole text must be a number that fits an int. "12x" isn't cut to 12, and "99999999999"
    // gives 0 rather than a wrapped or clamped value.
    for (const Case& c : {Case{"abc", 0}, Case{"1234", 1234}, Case{"-7", -7}, Case{"12x", 0},
                          Case{"99999999999", 0}, Case{"", 0}}) {
        field->set_text(c.text);
        EXPECT_EQ(demo->ValueToSend(), c.expected) << c.text;
    }

    // Unreadable text doesn't stop the send: a 0 goes to the board, which the leaderboard read
    // below confirms.
    field->set_text("abc");
    demo->OnClickSend();
    ASSERT_TRUE(harness.StepUntil([&] { return !demo->isSending(); }, 20));
    EXPECT_TRUE(harness.log().Contains("Complete sending."));
    auto read = std::make_shared<backend::EmbeddedBackend>(harness.dataFolder() / "demo.json");
    // The statistic landed as 0 for the demo's account.
    backend->GetLeaderboard(
        {"Test_1", 0, 10},
        [&](const backend::GetLeaderboardResult& board) {
            ASSERT_EQ(board.Leaderboard.size(), 1u);
            EXPECT_EQ(board.Leaderboard[0].StatValue, 0);
        },
        [](const backend::BackendError&) { ADD_FAILURE(); });
    harness.Step(2);

    // A silent login: "Time out" after 10 s, then clicks do nothing until the reset.
    backend->ForgetAllCredentials();
    // With the credentials gone the next click has to log in first, and this latency keeps that
    // login from being answered.
    backend->set_latencyPolls(100000);
    demo->OnClickSend();
    // Twelve steps of one second go past the 10 s limit.
    harness.Step(12, 1.0);
    EXPECT_TRUE(harness.log().Contains("Time out"));
    EXPECT_TRUE(demo->isSending());
    // The login that timed out still waits in the backend, so the count is taken now and compared
    // with later. A blocked click leaves it alone, and the click after the reset adds exactly one
    // new login.
    const size_t pending = backend->pendingCount();
    demo->OnClickSend();
    harness.Step(2);
    EXPECT_EQ(backend->pendingCount(), pending) << "dead until reset";
    demo->ResetSending();
    demo->OnClickSend();
    harness.Step(1);
    EXPECT_EQ(backend->pendingCount(), pending + 1);
}

// Seven boards at once; a failed one shows -1 and its error is logged.
TEST_F(BackendDemosTest, ReceiveMultiStatMatchesRepliesByCallerValue) {
    harness.ExpectErrors("GetLeaderboardAroundPlayer failed");
    backend->set_failureInjector(
        [](const std::string& operation, const nlohmann::json& body) -> std::optional<backend::BackendError> {
            // Both the operation and the board must match, so the login and the other six reads go
            // through as usual.
            if (operation == "GetLeaderboardAroundPlayer" && body.value("StatisticName", "") == "Ranking_3") {
                backend::BackendError error;
                error.error = "ServiceUnavailable";
                error.errorCode = 1123;
                return error;
            }
            return std::nullopt;
        });
    auto* demo = Make<ReceiveMultiStatDemo>("demo");
    engine::Text* score = Label("score");
    demo->set_score(score);
    demo->OnClick();
    ASSERT_TRUE(harness.StepUntil([&] { return !demo->isRunning(); }, 30));
    // Zero is a real result here, so a failed board needs a value of its own, -1.
    EXPECT_NE(score->text().find("Ranking_3:-1\n"), std::string::npos) << score->text();
    EXPECT_NE(score->text().find("Ranking_1:0\n"), std::string::npos) << score->text();
    EXPECT_NE(score->text().find("Ranking_7:0\n"), std::string::npos) << score->text();
}

TEST_F(BackendDemosTest, ReceiveRankingShowsTheFirstStatisticOrNone) {
    auto* demo = Make<ReceiveRankingDemo>("demo");
    engine::Text* display = Label("display");
    demo->set_displayText(display);
    demo->OnClick();
    ASSERT_TRUE(harness.StepUntil([&] { return !display->text().empty(); }, 30));
    EXPECT_EQ(display->text(), "Not found Statistics");
    backend->UpdatePlayerStatistics({{{"Test_1", 42}}}, nullptr, nullptr);
    harness.Step(2);
    demo->OnClick();
    // The label already has a text from the first click, so the wait is for a change and not for
    // any text. The line is compared exactly, with its two blanks after "value".
    ASSERT_TRUE(harness.StepUntil([&] { return display->text() != "Not found Statistics"; }, 30));
    EXPECT_EQ(display->text(), "Test_1 : value  42 : version0");
}

TEST(DevTextHelpersTest, WholeNumbersLoggableTextAndMasks) {
    // A leading plus is accepted and 2147483647, the largest 32-bit int, still fits. One more is
    // refused rather than wrapped, as are a leading blank and a decimal point.
    EXPECT_EQ(ParseWholeNumber("+12"), 12);
    EXPECT_EQ(ParseWholeNumber("2147483647"), 2147483647);
    EXPECT_FALSE(ParseWholeNumber("2147483648"));
    EXPECT_FALSE(ParseWholeNumber(" 1"));
    EXPECT_FALSE(ParseWholeNumber("1.5"));
    struct Case {
        std::string in;
        std::string out;
    };
    // Line breaks and tabs stay, while other control bytes are written out as visible escapes. The
    // literal is split because "\x01b" would be read as one hex escape. Bytes that aren't valid
    // UTF-8 become U+FFFD one by one: 0xC3 needs a continuation byte, which "(" isn't, and ED A0
    // 80 encodes a surrogate, which UTF-8 forbids, so it gives three marks.
    const Case cases[] = {
        {"plain\n\tline", "plain\n\tline"},
        {std::string("a\x01"
                     "b\x7F"),
         "a\\x01b\\x7F"},
        {"bad\xC3(", "bad\xEF\xBF\xBD("},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"日本", "日本"},
    };
    for (const Case& c : cases) EXPECT_EQ(LoggableText(c.in), c.out) << c.in;
    // 70 KiB is 71680 bytes, so the text is cut at 65536. The note comes after the bytes that were
    // kept, which makes the result slightly longer than the limit.
    const std::string big(70 * 1024, 'x');
    const std::string logged = LoggableText(big);
    EXPECT_EQ(logged.substr(0, 64 * 1024), big.substr(0, 64 * 1024));
    EXPECT_EQ(logged.substr(64 * 1024), " [cut at 65536 bytes]");
    EXPECT_EQ(MaskedSecret(""), "");
    // The mask is a fixed word: it shows none of the secret's text, and its 8 characters don't
    // give away the length of 10.
    EXPECT_EQ(MaskedSecret("121212-abc"), "<hidden>");
}

}  // namespace
}  // namespace morvella::testing
