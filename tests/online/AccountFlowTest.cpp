/*
 * Drives the account routines through whole runs and checks the status reported, the dialogs shown
 * and their order, the backend requests made, and what the save holds. Scripted answers stand in
 * for the player, and an injector on the embedded backend logs each operation and can fail one by
 * name. Create runs one creation to its single report; the connection routine wraps creation,
 * saving and login. Save, dialog record, request log and login state outlive a run, so tests with
 * several runs reset what the next one depends on.
 */
#include <gtest/gtest.h>

#include <regex>

#include "core/helpers/MVNetworkUtility.h"
#include "engine/core/DateTime.h"
#include "engine/core/Time.h"
#include "online/FlowTestKit.h"
#include "online/OnlineServices.h"
#include "online/backend/RestBackendClient.h"
#include "support/TestServer.h"

namespace morvella::testing {
namespace {

using Status = MVPlayFabHelper::CreateAccountStatus;
// A fixed clock makes time-derived values exact: 09:05:07 becomes the 090507 that starts a new id,
// and a declined offer moves the next one to 10:05:07.
const engine::DateTime kNow = engine::DateTime::FromCivil(2026, 5, 1, 9, 5, 7);

class AccountFlowTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        engine::DateTime::SetNowForTesting([] { return kNow; });
        // The name is logged before the fault is chosen, so a request made to fail is counted too.
        // The lambda holds this, so the backend must not be called after the fixture is gone.
        embedded->set_failureInjector([this](const std::string& operation, const nlohmann::json&) {
            operations.push_back(operation);
            std::optional<backend::BackendError> error;
            if (operation == failing) error = Unavailable();
            return error;
        });
    }
    // The clock and the probe address are static and would carry over into the next test, so both
    // are put back before the base cleans up.
    void TearDown() override {
        engine::DateTime::SetNowForTesting({});
        MVNetworkUtility::set_urlToCheckInternetReachability(probe);
        FlowTest::TearDown();
    }
    struct Outcome {
        bool done = false;
        Status status = Status::Failed;
        std::string name, customId, playFabID;
    };
    // Starts one creation and steps until it reports, for at most 1200 steps. The limit is checked
    // with EXPECT because ASSERT macros cannot stand in a function that returns a value; on a
    // timeout the caller gets the default Outcome, whose status is Failed. The two extra steps let
    // a second report arrive while the local outcome still exists.
    Outcome Create(bool checkIfCanCreateAccount) {
        Outcome outcome;
        flow->StartRoutine(flow->ProcessCreateAccount(
            [&](Status status, const std::string& n, const std::string& id, const std::string& playFabID) {
                EXPECT_FALSE(outcome.done) << "reported twice";
                outcome = {true, status, n, id, playFabID};
            },
            checkIfCanCreateAccount));
        EXPECT_TRUE(harness->StepUntil([&] { return outcome.done; }, 1200));
        harness->Step(2);
        return outcome;
    }
    int Count(const std::string& operation) const {
        return static_cast<int>(std::count(operations.begin(), operations.end(), operation));
    }

    std::vector<std::string> operations;
    std::string failing;
    const std::string probe = MVNetworkUtility::urlToCheckInternetReachability();
};

const std::string kName = "condition MENU_INPUT_NAME_BODY";
const std::string kNetwork = "condition NETWORK_ERROR";
const std::string kSuccess = "notification MENU_INPUT_NAME_SUCCESS";
const std::string kFailure = "notification MENU_INPUT_NAME_FAILURE";

TEST_F(AccountFlowTest, AConnectionCreatesNamesSavesAndLogsInAfterSevenSeconds) {
    name->typed = "Kaito";
    const float start = engine::Time::time();
    float reported = 0;
    flow->StartRoutine(flow->ProcessCreateAccount(
        [&](Status status, const std::string&, const std::string&, const std::string&) {
            EXPECT_EQ(status, Status::Created);
            reported = engine::Time::time();
        },
        false));
    ASSERT_TRUE(harness->StepUntil([&] { return reported > 0; }, 1200));
    EXPECT_GE(reported - start, MVPlayFabHelper::timeout) << "the least time a creation takes";
    EXPECT_LT(reported - start, MVPlayFabHelper::timeout + 0.2f);
    EXPECT_FALSE(Record().loadingUpUnderDialog);
    EXPECT_FALSE(Record().loadingUp);

    // The whole connection, on a fresh record: the ids are on disk at once.
    flow->Logout();
    Save()->set_playerID("");
    operations.clear();
    Record() = {};
    bool ended = false;
    engine::RoutineHandle running = flow->StartRoutine(flow->ProcessAccountConnection(false));
    ASSERT_TRUE(harness->StepUntil([&] { return !running.IsRunning(); }, 1200));
    ended = true;
    EXPECT_TRUE(ended);
    EXPECT_TRUE(MVPlayFabHelper::IsLoggedIn());
    EXPECT_EQ(Count("LoginWithCustomID"), 1) << "already logged in after the creation";
    EXPECT_EQ(Record().shown, (std::vector<std::string>{kName, kSuccess}));
    // Loaded afresh, as the in-memory save would hold the ids even if the connection had not
    // written them out.
    std::shared_ptr<PlayerSaveData> onDisk = SaveDataStream::LoadPlayerSaveData();
    EXPECT_TRUE(std::regex_match(onDisk->playerID(),
                                 std::regex(R"(^090507-[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$)")))
        << onDisk->playerID();
    EXPECT_EQ(onDisk->playerName(), "Kaito");
    EXPECT_FALSE(onDisk->playFabID().empty());
    EXPECT_EQ(onDisk->playFabID(), Save()->playFabID());
    // The id is what ProcessLoginAccount logs in with, so no log line may hold it. An empty id
    // would fail here as well, because find returns 0 for an empty string.
    for (const auto& line : harness->log().lines())
        EXPECT_EQ(line.message.find(onDisk->playerID()), std::string::npos) << line.message;
}

TEST_F(AccountFlowTest, OffersDeclinesAndFailures) {
    struct Case {
        const char* name;
        bool check;
        int nextOfferMinutes;  // from now; -1: never offered
        bool idSaved;
        FormResult nameAnswer;
        std::string failing;
        Status status;
        std::vector<std::string> shown;
        bool offerMoved;
        bool loggedInAfter;
    };
    // The first four rows check whether an offer is due and end without a request; the last two
    // skip that check and fail at the login or at the naming after it. An offer needs a stored
    // time earlier than now: half an hour ahead and exactly now both give Skipped with no dialog.
    // A saved id gives Existed without asking for a name.
    const Case cases[] = {
        {"first offer, declined", true, -1, false, FormResult::No, "", Status::Skipped, {kName}, true, false},
        {"second offer within the hour",
         true,
         30,
         false,
         FormResult::Yes,
         "",
         Status::Skipped,
         {},
         false,
         false},
        {"the time equal to the stored one",
         true,
         0,
         false,
         FormResult::Yes,
         "",
         Status::Skipped,
         {},
         false,
         false},
        {"an id already saved", true, -1, true, FormResult::Yes, "", Status::Existed, {}, false, false},
        {"the creation fails",
         false,
         -1,
         false,
         FormResult::Yes,
         "LoginWithCustomID",
         Status::Failed,
         {kName, kFailure},
         false,
         false},
        {"the naming fails",
         false,
         -1,
         false,
         FormResult::Yes,
         "UpdateUserTitleDisplayName",
         Status::Failed,
         {kName, kFailure},
         false,
         false},
    };
    harness->ExpectErrors("failed: ServiceUnavailable (1123)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flow->Logout();
        Record() = {};
        operations.clear();
        failing = c.failing;
        Save()->set_playerID(c.idSaved ? "010101-saved" : "");
        // A row of -1 stores tick 0, which lies before now and lets the offer through; 30 gives 30
        // * 60 = 1800 s, that is 09:35:07, and 0 gives kNow itself.
        const engine::DateTime stored = c.nextOfferMinutes < 0 ? engine::DateTime::FromTicks(0)
                                                               : kNow.AddSeconds(c.nextOfferMinutes * 60.0);
        Save()->set_nextPlayFabNotificationTime(stored);
        name->typed = "Kaito";
        name->answers = {c.nameAnswer};

        Outcome outcome = Create(c.check);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(Record().shown, c.shown);
        EXPECT_FALSE(Record().loadingUpUnderDialog);
        EXPECT_FALSE(Record().loadingUp);
        EXPECT_EQ(Save()->nextPlayFabNotificationTime(), c.offerMoved ? kNow.AddHours(1) : stored);
        // In the naming row the login has already succeeded when the later request fails, so false
        // here means the flow logged out again.
        EXPECT_EQ(MVPlayFabHelper::IsLoggedIn(), c.loggedInAfter);
        if (c.status == Status::Failed) {
            EXPECT_EQ(outcome.name, "Kaito");
            // Six digits of time, a hyphen and a 36-character GUID make 6 + 1 + 36 = 43.
            EXPECT_EQ(outcome.customId.size(), 43u);
            // The login request yields this id, so it is empty when that request fails and set
            // when the later naming fails.
            EXPECT_EQ(outcome.playFabID.empty(), c.failing == "LoginWithCustomID");
            EXPECT_EQ(harness->log().Count(c.failing + " failed: ServiceUnavailable (1123)"), 1);
            harness->log().Clear();
        }
        if (c.status != Status::Failed) {
            EXPECT_TRUE(operations.empty()) << "no request";
        }
        // Creation hands its ids to the callback and leaves the saving to its caller; in the first
        // test ProcessAccountConnection does it.
        EXPECT_EQ(Save()->playerID(), c.idSaved ? "010101-saved" : "") << "nothing saved";
    }
}

TEST_F(AccountFlowTest, OfflineTheNetworkQuestionRepeatsUntilNo) {
    MVNetworkUtility::set_urlToCheckInternetReachability(
        "http://127.0.0.1:" + std::to_string(test::TestServer::ClosedPort()) + "/");
    backend::BackendClient::Install(
        std::make_shared<backend::RestBackendClient>("T1", "https://127.0.0.1:1", 1.0f));
    // One answer per question, taken in order: each Yes probes again and No ends the run as
    // Failed, so three answers give three questions and three probes.
    network->answers = {FormResult::Yes, FormResult::Yes, FormResult::No};
    Outcome outcome = Create(false);
    EXPECT_EQ(outcome.status, Status::Failed);
    EXPECT_EQ(Record().shown, (std::vector<std::string>{kNetwork, kNetwork, kNetwork}));
    EXPECT_EQ(Record().loadingShows, 3) << "one probe per try";
    EXPECT_EQ(harness->log().Count("network check of"), 3);
    EXPECT_FALSE(Record().loadingUpUnderDialog);
}

// A dialog that cannot show (busy) counts as declined, with a warning.
TEST_F(AccountFlowTest, ABusyDialogCountsAsDeclined) {
    struct Case {
        const char* name;
        bool offline, busyNetwork, busyName, busyNotice;
        Status status;
        std::vector<std::string> shown;
        const char* warning;
    };
    // The status depends on how far the run has come when its dialog is blocked: at the network
    // question it is Failed, at the name dialog it is Skipped, and at the closing notice the
    // account already exists, so it stays Created.
    const Case cases[] = {
        {"the network question",
         true,
         true,
         false,
         false,
         Status::Failed,
         {},
         "The network question could not show; the network check gives up"},
        {"the name dialog",
         false,
         false,
         true,
         false,
         Status::Skipped,
         {},
         "The name dialog could not show; no account is made now"},
        {"the notice",
         false,
         false,
         false,
         true,
         Status::Created,
         {kName},
         "The account notice could not show; it is passed over"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flow->Logout();
        Save()->set_playerID("");
        Record() = {};
        harness->log().Clear();
        if (c.offline) {
            MVNetworkUtility::set_urlToCheckInternetReachability(
                "http://127.0.0.1:" + std::to_string(test::TestServer::ClosedPort()) + "/");
            backend::BackendClient::Install(
                std::make_shared<backend::RestBackendClient>("T1", "https://127.0.0.1:1", 1.0f));
        } else {
            // Installed again because the offline row leaves the REST client in place.
            backend::BackendClient::Install(embedded);
        }
        network->SetBusy(c.busyNetwork);
        name->SetBusy(c.busyName);
        notice->SetBusy(c.busyNotice);
        name->typed = "Kaito";
        Outcome outcome = Create(false);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(Record().shown, c.shown);
        EXPECT_EQ(harness->log().Count(c.warning), 1);
        network->SetBusy(false);
        name->SetBusy(false);
        notice->SetBusy(false);
    }
}

TEST_F(AccountFlowTest, ASavedAccountLogsInAndLogoutForgetsIt) {
    name->typed = "Kaito";
    Outcome created = Create(false);
    ASSERT_EQ(created.status, Status::Created);
    // Create does not save the id, so the test stores it; the connection below then finds an
    // existing account.
    Save()->set_playerID(created.customId);
    MVPlayFabHelper::Logout();
    EXPECT_FALSE(MVPlayFabHelper::IsLoggedIn());
    MVPlayFabHelper::Logout();  // logged out: nothing

    Record() = {};
    operations.clear();
    engine::RoutineHandle running = flow->StartRoutine(flow->ProcessAccountConnection(true));
    ASSERT_TRUE(harness->StepUntil([&] { return !running.IsRunning(); }));
    EXPECT_TRUE(MVPlayFabHelper::IsLoggedIn());
    EXPECT_TRUE(Record().shown.empty()) << "Existed asks nothing";
    EXPECT_EQ(operations, (std::vector<std::string>{"LoginWithCustomID"}));

    // Starts as Failed so that the check below passes only if the callback ran. No step is taken
    // in between, so an existing login is reported within StartRoutine.
    MVPlayFabHelper::LoginAccountStatus status = MVPlayFabHelper::LoginAccountStatus::Failed;
    flow->StartRoutine(flow->ProcessLoginAccount(
        created.customId, [&](auto s) { status = s; }, true));
    EXPECT_EQ(status, MVPlayFabHelper::LoginAccountStatus::AlreadyLoggedIn);

    Save()->set_enableOnlineServices(false);
    // The player is still logged in from the connection above; without this the last check would
    // see that old login.
    MVPlayFabHelper::Logout();
    running = flow->StartRoutine(flow->ProcessAccountConnection(false));
    EXPECT_FALSE(running.IsRunning()) << "online services off: nothing";
    EXPECT_FALSE(MVPlayFabHelper::IsLoggedIn());
}

}  // namespace
}  // namespace morvella::testing
