// The leaderboard forms and the rank-change notice on small forms made from templates: the
// list's competition ranking, the own row, the server function's replies (bounded and checked),
// the category list's badges, arrow and exits, and the notice's ranks, tiers and stage numbers.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/helpers/MVNetworkUtility.h"
#include "core/settings/MVLocalizationSettings.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "map/MapWaypointData.h"
#include "online/NotificationStatDataStore.h"
#include "online/OnlineTestKit.h"
#include "online/backend/RestBackendClient.h"
#include "startup/WaitForRoutine.h"
#include "support/TestServer.h"
#include "ui/forms/NotificationUpForm.h"
#include "ui/forms/RankingColumnForm.h"
#include "ui/forms/StageRankingForm.h"
#include "ui/forms/UniqueRankingForm.h"

namespace morvella::testing {

/// Notes the triggers and bools the list sets.
class RecordingColumnForm : public RankingColumnForm {
public:
    // Trigger names in call order, repeats included, so tests can check both the sequence and how
    // often one fired.
    std::vector<std::string> triggers;
    // Holds the last value given for the one bool the tests watch; other bool names are ignored.
    bool goToRanking = false;

protected:
    void SetAnimatorTrigger(const std::string& name) override { triggers.push_back(name); }
    void SetAnimatorBool(const std::string& name, bool value) override {
        if (name == "Go to Ranking") goToRanking = value;
    }
};

/// Tells whether it is up.
class RecordingLoading : public BaseLoadingIndicator {
public:
    // Stays true between Show and Hide, which lets a test look at the indicator in the middle of a
    // request.
    bool up = false;
    int shows = 0;
    void Show() override {
        up = true;
        ++shows;
    }
    void Hide() override { up = false; }
};

// Registration makes the class names usable as "type" in the JSON templates below: kList names
// RecordingColumnForm and Board names RecordingLoading.
MV_REGISTER_COMPONENT(RecordingColumnForm);
MV_REGISTER_COMPONENT(RecordingLoading);

namespace {

using Entry = BaseRankingForm::LeaderboardEntry;
using Type = NotificationStatData::NotificationType;

nlohmann::json Rect() {
    return {{"type", "RectTransform"}};
}

nlohmann::json Label(const char* name) {
    // The doubled braces matter: nlohmann::json turns a brace list into an object when every
    // element is a pair starting with a string, so {{"type", "Text"}} is an object while {"type",
    // "Text"} would be an array of two strings.
    return {{"name", name}, {"components", {Rect(), {{"type", "Text"}}}}};
}

nlohmann::json LocalizedLabel(const char* name) {
    return {{"name", name}, {"components", {Rect(), {{"type", "Text"}}, {{"type", "TMPLocalizedText"}}}}};
}

// The row used both as the list's item template and, renamed, as the own row. The "./" paths name
// children of the row itself, so each of those names must match a child below.
const nlohmann::json kRow = {{"name", "Row"},
                             {"components",
                              {Rect(),
                               {{"type", "RankingItem"},
                                {"_positionLabel", "./Position"},
                                {"_nameLabel", "./Name"},
                                {"_valueLabel", "./Value"},
                                {"_background", "./Background"}}}},
                             {"children",
                              {Label("Position"),
                               Label("Name"),
                               Label("Value"),
                               {{"name", "Background"}, {"components", {Rect(), {{"type", "Image"}}}}}}}};

// The badge starts inactive, so a lit badge in a test was switched on by code and not by the
// template.
const nlohmann::json kColumn = {
    {"name", "Column"},
    {"components", {Rect(), {{"type", "RankingColumn"}, {"_updateNotification", "./Badge"}}}},
    {"children", {{{"name", "Badge"}, {"active", false}, {"components", {Rect()}}}}}};

// Builds a complete board for either form type. Both delays are zero so that showing and hiding
// finish within the short step limits of the tests, and the highlight's 0.5 and 0.25 are exact in
// binary, which allows plain equality checks on the colour.
nlohmann::json Board(const char* type, nlohmann::json extra) {
    nlohmann::json form = {{"type", type},
                           {"_root", "./Root"},
                           {"_canvasGroup", "./Root"},
                           {"_showedDelay", 0},
                           {"_hiddenDelay", 0},
                           {"_rankingItemLayoutGroup", "./Root/List"},
                           {"_rankingItemTemplate", "test/ranking/Row"},
                           {"_yourRankingItem", "./Root/You"},
                           {"_highlightColor", {1, 0.5, 0.25, 1}},
                           {"_loadingIndicator", "./Root/Loading"},
                           {"_closeButton", "./Root/Close"}};
    // An empty {} argument arrives as a null value, and update() throws on anything but an object,
    // so the merge is skipped then. Keys in extra replace those set above.
    if (extra.is_object()) form.update(extra);
    // A copy of the row description, because the own row needs the same labels and background
    // under the name that "_yourRankingItem" points to.
    nlohmann::json you = kRow;
    you["name"] = "You";
    return {
        {"name", type},
        {"components", {Rect(), form}},
        {"children",
         {{{"name", "Root"},
           {"components", {Rect(), {{"type", "CanvasGroup"}}}},
           {"children",
            {{{"name", "List"}, {"components", {Rect(), {{"type", "VerticalLayoutGroup"}}}}},
             you,
             {{"name", "Close"}, {"components", {Rect(), {{"type", "Image"}}, {{"type", "Button"}}}}},
             {{"name", "Categories"}, {"components", {Rect(), {{"type", "Image"}}, {{"type", "Button"}}}}},
             LocalizedLabel("Title"),
             {{"name", "Loading"}, {"components", {Rect(), {{"type", "RecordingLoading"}}}}}}}}}}};
}

// The list form without its link to the board: that form lives in a separate object tree, so
// RankingColumnsTest::SetUp connects the two afterwards.
const nlohmann::json kList = {
    {"name", "List"},
    {"components",
     {Rect(),
      {{"type", "RecordingColumnForm"},
       {"_root", "./Root"},
       {"_canvasGroup", "./Root"},
       {"_showedDelay", 0},
       {"_hiddenDelay", 0},
       {"_closeButton", "./Root/Close"},
       {"_scrollRect", "./Root/Scroll"},
       {"_columnParent", "./Root/Scroll/Content"}}}},
    {"children",
     {{{"name", "Root"},
       {"components", {Rect(), {{"type", "CanvasGroup"}}}},
       {"children",
        {{{"name", "Close"}, {"components", {Rect(), {{"type", "Image"}}, {{"type", "Button"}}}}},
         {{"name", "Scroll"},
          {"components", {Rect(), {{"type", "ScrollRect"}, {"_content", "./Content"}}}},
          {"children", {{{"name", "Content"}, {"components", {Rect()}}}}}}}}}}}};

// The notice with its three alternative groups, Update, RankIn and Tier, side by side under one
// root. Each group has its own rank label, and two number labels check that a stage number reaches
// all of them.
const nlohmann::json kNotice = {
    {"name", "Notice"},
    {"components",
     {Rect(),
      {{"type", "NotificationUpForm"},
       {"_root", "./Root"},
       {"_updateUI", "./Root/Update"},
       {"_rankInUI", "./Root/RankIn"},
       {"_updateTierUI", "./Root/Tier"},
       {"_button", "./Root/OK"},
       {"_titleLabel", "./Root/Title"},
       {"_prevRankLabel", "./Root/Update/Prev"},
       {"_currentRankLabel", "./Root/Update/Current"},
       {"_currentRankLabel_RankIn", "./Root/RankIn/Current"},
       {"_currentRankLabel_UpdateTier", "./Root/Tier/Bound"},
       {"_ticketParent", "./Root/Ticket"},
       {"_stageNameLabel", "./Root/StageName"},
       {"_stageNumberLabels", {"./Root/Number1", "./Root/Number2"}}}}},
    {"children",
     {{{"name", "Root"},
       {"components", {Rect()}},
       {"children",
        {{{"name", "Update"},
          {"components", {Rect()}},
          {"children", {LocalizedLabel("Prev"), LocalizedLabel("Current")}}},
         {{"name", "RankIn"}, {"components", {Rect()}}, {"children", {LocalizedLabel("Current")}}},
         {{"name", "Tier"}, {"components", {Rect()}}, {"children", {LocalizedLabel("Bound")}}},
         {{"name", "OK"}, {"components", {Rect(), {{"type", "Image"}}, {{"type", "Button"}}}}},
         LocalizedLabel("Title"),
         {{"name", "Ticket"}, {"components", {Rect()}}},
         LocalizedLabel("StageName"),
         Label("Number1"),
         Label("Number2")}}}}}};

// Stores the description as an asset under the path, instantiates it and returns the component
// from the new root object. The result is null when nothing was made or the root lacks a T, so the
// fixtures assert on it.
template <class T>
T* Make(const std::string& path, const nlohmann::json& description) {
    auto source = std::make_shared<engine::Template>(description);
    engine::Assets::Put(path, source);
    engine::SceneObject* made = engine::Instantiate(source);
    return made ? made->GetComponent<T>() : nullptr;
}

// The order is rank, name, value; tests index into it, with [0] for the rank and [2] for the
// value.
std::vector<std::string> Texts(const RankingItem& row) {
    return {row.positionLabel()->text(), row.nameLabel()->text(), row.valueLabel()->text()};
}

/// The shown rows' texts in order.
std::vector<std::vector<std::string>> Shown(const BaseRankingForm& form) {
    std::vector<std::vector<std::string>> shown;
    // Rows from an earlier, longer fill stay in the list but inactive, so counting rankingItems()
    // directly would include leftovers.
    for (const engine::Ref<RankingItem>& row : form.rankingItems())
        if (row && row->sceneObject()->activeSelf()) shown.push_back(Texts(*row));
    return shown;
}

// Common ground for the three groups of tests: one stage board, the row and column templates, and
// a save whose id and name mark the player's own entry.
class RankingFormsTest : public OnlineTest {
protected:
    // The base runs first because helper, the save and the harness are used here. The row and
    // column templates are stored before any form is built, since the forms refer to them by asset
    // path.
    void SetUp() override {
        OnlineTest::SetUp();
        engine::Assets::Put("test/ranking/Row", std::make_shared<engine::Template>(kRow));
        engine::Assets::Put("test/ranking/Column", std::make_shared<engine::Template>(kColumn));
        store = helper->sceneObject()->AddComponent<NotificationStatDataStore>();
        // "P1" is the id that tests give to the player's own entries, and "Kaito" is the name the
        // own row falls back to when the player is not on the board.
        Save()->set_playFabID("P1");
        Save()->set_playerName("Kaito");
        stage = Make<StageRankingForm>("test/ranking/Stage", Board("StageRankingForm", {}));
        ASSERT_NE(stage, nullptr);
        harness->Step(1);
    }
    /// A logged-in scripted backend.
    ScriptedBackend& LoggedIn() {
        // Script() installs a new scripted client, so requests counted by a test start from this
        // call.
        ScriptedBackend& client = Script();
        client.LogIn();
        return client;
    }
    /// Runs the stage board's server-function fill with `reply` as the function's result.
    void FillThroughFunction(const nlohmann::json& result, bool hasMyEntry = true) {
        // Uses the client installed by LoggedIn(), which must therefore have been called earlier
        // in the test.
        ScriptedBackend& client = *scripted;
        // Taken before the routine starts: a test may fill several times on one client, and this
        // is where the new request will be found.
        const size_t index = client.requests.size();
        const engine::RoutineHandle fill =
            stage->StartRoutine(stage->ShowAntiCheatRankingProcess("Stage_002", hasMyEntry));
        // No step is made in between, so the request must go out while the routine starts. A
        // failed ASSERT here leaves this helper but not the calling test.
        ASSERT_EQ(client.requests.size(), index + 1);
        EXPECT_EQ(client.requests[index].operation, "ExecuteCloudScript");
        EXPECT_EQ(client.requests[index].body,
                  (nlohmann::json{{"FunctionName", "GetLeaderboardWithAntiCheat"},
                                  {"FunctionParameter",
                                   {{"StartPosition", 0},
                                    {"MaxResultsCount", 100},
                                    {"StatisticName", "Stage_002"},
                                    {"RequestMyEntry", hasMyEntry}}},
                                  {"GeneratePlayStreamEvent", false}}));
        // A discarded JSON value serves as the marker for a request that fails; a null value is
        // different and is sent as a reply whose result is null.
        if (result.is_discarded())
            client.Fail(index);
        else
            client.Reply(index,
                         {{"FunctionName", "GetLeaderboardWithAntiCheat"}, {"FunctionResult", result}});
        // The routine has to end after every kind of reply, including bad ones, or the board would
        // be stuck; the limit turns that into a test failure.
        ASSERT_TRUE(harness->StepUntil([&] { return !fill.IsRunning(); }, 30));
    }
    static nlohmann::json JsonEntry(const char* id, const char* name, int value, int position) {
        return {{"PlayFabId", id}, {"DisplayName", name}, {"StatValue", value}, {"Position", position}};
    }

    NotificationStatDataStore* store = nullptr;
    StageRankingForm* stage = nullptr;
};

// Ranks come from the values and not from the entries' positions. Equal values repeat the rank,
// and the next lower value skips ahead by the number of ties.
TEST_F(RankingFormsTest, EqualValuesShareARankAndValuesOfZeroTakeNone) {
    struct Case {
        std::vector<int> values;
        std::vector<std::string> ranks;
    };
    // In the third case three rows of 700 take rank 1, 650 is the fourth shown row and gets 4, -4
    // is left out without using up a rank, and 600 gets 5 although its position field is also 5,
    // which plus one would be 6.
    const Case cases[] = {
        {{900, 800, 800, 700}, {"1", "2", "2", "4"}},
        {{500, 0, 0}, {"1"}},
        {{700, 700, 700, 650, -4, 600}, {"1", "1", "1", "4", "5"}},
    };
    // The same board serves all cases, so the single row of the second case also shows that the
    // rows of the first are hidden again.
    for (const Case& c : cases) {
        std::vector<Entry> entries;
        for (size_t i = 0; i < c.values.size(); ++i)
            entries.push_back({"X" + std::to_string(i), "Name" + std::to_string(i) + "ABCDEF", c.values[i],
                               static_cast<int>(i)});
        stage->ShowRankingItems(entries, "P1");
        std::vector<std::string> ranks;
        for (const auto& row : Shown(*stage)) ranks.push_back(row[0]);
        EXPECT_EQ(ranks, c.ranks) << c.values.size() << " values";
    }
}

TEST_F(RankingFormsTest, RowsAreMadeOnceHiddenBeyondTheReplyAndOnlyTheOwnIdIsHighlighted) {
    std::vector<Entry> ten;
    // Nine entries differ from the player's id by letter case alone, so a comparison that ignored
    // case would highlight all ten rows.
    for (int i = 0; i < 10; ++i) ten.push_back({i == 3 ? "P1" : "p1", "PlayerABCDEF", 1000 - i, i});
    stage->ShowRankingItems(ten, "P1");
    ASSERT_EQ(stage->rankingItems().size(), 10u);
    // Kept to compare after the next fill: the same address means the row was reused and not
    // replaced.
    const RankingItem* first = stage->rankingItems()[0].get();
    for (int i = 0; i < 10; ++i) {
        const engine::Image* background = stage->rankingItems()[i]->background();
        EXPECT_EQ(background->sceneObject()->activeSelf(), i == 3) << "exact, case-sensitive: row " << i;
        if (i == 3) {
            EXPECT_EQ(background->color().g, 0.5f);
            EXPECT_EQ(background->color().b, 0.25f);
        }
    }

    // A shorter fill writes the first three rows and hides the other seven. The third keeps rank 3
    // with value 1000 - 2 = 998, and "PlayerABCDEF" loses its last six characters.
    stage->ShowRankingItems({ten.begin(), ten.begin() + 3}, "P1");
    EXPECT_EQ(stage->rankingItems().size(), 10u) << "no row is destroyed";
    EXPECT_EQ(stage->rankingItems()[0].get(), first);
    EXPECT_EQ(Shown(*stage).size(), 3u);
    EXPECT_EQ(Shown(*stage)[2], (std::vector<std::string>{"3", "Player", "998"}));

    // All 150 values are equal, so the limit on rows must count entries and cannot depend on their
    // ranks.
    std::vector<Entry> many(150, Entry{"X", "Many", 5, 0});
    stage->ShowRankingItems(many, "P1");
    EXPECT_EQ(stage->rankingItems().size(), 100u) << "at most the 100 asked for";
}

TEST_F(RankingFormsTest, TheOwnRowCountsFromTheOffsetAndNamesAreShownAsWritten) {
    struct Case {
        const char* what;
        Entry entry;
        std::vector<std::string> own;
    };
    // The own row follows the list's rule; the server's offset is set by a reply below.
    const Case cases[] = {
        {"Position 9", {"P1", "AliceABCDEF", 40, 9}, {"10", "Alice", "40"}},
        {"StatValue 0", {"P1", "AliceABCDEF", 0, 9}, {"-", "Kaito", "-"}},
        {"empty name", {"P1", "", 40, 0}, {"1", "No Name", "40"}},
        {"3 characters", {"P1", "Abc", 40, 0}, {"1", "Abc", "40"}},
        {"6 characters", {"P1", "Abcdef", 40, 0}, {"1", "Abcdef", "40"}},
        {"CJK and a suffix", {"P1", "桜子ABCDEF", 40, 0}, {"1", "桜子", "40"}},
        {"markup", {"P1", "<size=99>ABCDEF", 40, 0}, {"1", "<size=99>", "40"}},
    };
    // Names longer than six characters lose the last six, while names of six or fewer stay whole:
    // "Abcdef" is unchanged and "<size=99>ABCDEF" becomes "<size=99>". A value of 0 counts as not
    // being on the board, so the saved name and dashes appear instead of the entry's own data.
    for (const Case& c : cases) {
        stage->ShowYourRankingItemWhenYouEntry(&c.entry);
        RankingItem* own = stage->yourRankingItem();
        EXPECT_TRUE(own->sceneObject()->activeSelf()) << c.what;
        EXPECT_EQ(Texts(*own), c.own) << c.what;
        // With rich text on, a player's name could change the look of the label; with it off, tags
        // appear as plain characters.
        EXPECT_FALSE(own->nameLabel()->richText()) << c.what;
        // The template's highlight has blue at 0.25, so any other blue shows that the colour was
        // not applied to this row.
        EXPECT_NE(own->background()->color().b, 0.25f) << "the own row is never tinted";
    }
    stage->ShowRankingItems({{"Q", "<b>Bold</b>ABCDEF", 10, 0}}, "P1");
    EXPECT_EQ(stage->rankingItems()[0]->nameLabel()->text(), "<b>Bold</b>");
    EXPECT_FALSE(stage->rankingItems()[0]->nameLabel()->richText())
        << "set by the code, whatever the template";

    LoggedIn();
    // The own position 9 is rank 10 by itself, and the offset of 2 lowers it to 8. An offset of
    // -1, as in the next test, leaves the rank unshifted.
    FillThroughFunction({{"ErrorCode", 0},
                         {"Leaderboard", {JsonEntry("Q", "FirstABCDEF", 90, 0)}},
                         {"Offset", 2},
                         {"MyEntry", JsonEntry("P1", "KaitoABCDEF", 40, 9)}});
    EXPECT_EQ(stage->validScoreOffset(), 2);
    EXPECT_EQ(Texts(*stage->yourRankingItem()), (std::vector<std::string>{"8", "Kaito", "40"}));
}

// A usable reply is shown first, so that every bad one has rows and an own entry it could damage.
TEST_F(RankingFormsTest, ABadOrEmptyServerReplyChangesNothing) {
    LoggedIn();
    const nlohmann::json good = {
        {"ErrorCode", 0},
        {"Leaderboard", {JsonEntry("Q", "FirstABCDEF", 90, 0), JsonEntry("P1", "KaitoABCDEF", 40, 1)}},
        {"Offset", -1},
        {"MyEntry", JsonEntry("P1", "KaitoABCDEF", 40, 1)}};
    FillThroughFunction(good);
    // This snapshot is compared after each bad reply. The cases run on the same board in turn, so
    // a change made by one would also show up in those after it.
    const auto before = Shown(*stage);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(Texts(*stage->yourRankingItem()), (std::vector<std::string>{"2", "Kaito", "40"}));

    struct Case {
        const char* what;
        nlohmann::json result;  // discarded: the request fails
        bool warns;
    };
    // Each damaged copy differs from the good reply in one field. Here the fault is in the second
    // entry, so the valid first entry must not be shown either: a reply is applied whole or not at
    // all.
    nlohmann::json wrongValue = good;
    wrongValue["Leaderboard"][1]["StatValue"] = "40";
    nlohmann::json wrongOffset = good;
    wrongOffset["Offset"] = "2";
    nlohmann::json wrongMine = good;
    wrongMine["MyEntry"] = nlohmann::json::array();
    nlohmann::json wrongBoard = good;
    wrongBoard["Leaderboard"] = nlohmann::json::object();
    nlohmann::json wrongCode = good;
    wrongCode["ErrorCode"] = "0";
    const Case cases[] = {
        {"ErrorCode 1", {{"ErrorCode", 1}, {"Error", "no such board"}}, true},
        {"no result object", nullptr, true},
        {"missing Leaderboard", {{"ErrorCode", 0}, {"MyEntry", JsonEntry("P1", "K", 4, 0)}}, false},
        {"a value of the wrong kind", wrongValue, true},
        {"an Offset of the wrong kind", wrongOffset, true},
        {"a MyEntry of the wrong kind", wrongMine, true},
        {"a Leaderboard of the wrong kind", wrongBoard, true},
        {"an ErrorCode of the wrong kind", wrongCode, true},
        {"a failed request", nlohmann::json::value_t::discarded, true},
    };
    // The missing leaderboard is the one case without a warning, and its own entry with value 4
    // must still not reach the own row. The null result, in contrast, does warn.
    for (const Case& c : cases) {
        // A new capture for each case, so a warning from an earlier case cannot satisfy a later
        // one.
        LogCapture log;
        FillThroughFunction(c.result);
        EXPECT_EQ(Shown(*stage), before) << c.what;
        EXPECT_EQ(Texts(*stage->yourRankingItem()), (std::vector<std::string>{"2", "Kaito", "40"})) << c.what;
        EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning) > 0, c.warns) << c.what;
    }
    LogCapture log;
    // Repeats the error reply to check that the server's own message reaches the log, and not just
    // some warning.
    FillThroughFunction({{"ErrorCode", 1}, {"Error", "no such board"}});
    EXPECT_TRUE(log.Contains("no such board"));
}

TEST_F(RankingFormsTest, TheServerReplyIsReadWithoutOffsetOrOwnEntryAndCutAtAHundred) {
    LoggedIn();
    // ErrorCode is missing as well, and the reply is still accepted, so a missing code reads as
    // success. The own entry was requested here but not returned.
    FillThroughFunction({{"Leaderboard", {JsonEntry("Q", "FirstABCDEF", 90, 0)}}});
    EXPECT_EQ(stage->validScoreOffset(), 0) << "a missing Offset reads 0";
    EXPECT_EQ(Texts(*stage->yourRankingItem()), (std::vector<std::string>{"-", "Kaito", "-"}))
        << "no own entry: not on the board";

    // The entries run from 500 down to 351; after the cut the last shown row is the hundredth,
    // with value 500 - 99 = 401.
    nlohmann::json many = nlohmann::json::array();
    for (int i = 0; i < 150; ++i) many.push_back(JsonEntry("X", "ManyABCDEF", 500 - i, i));
    FillThroughFunction({{"ErrorCode", 0}, {"Leaderboard", many}}, false);
    EXPECT_EQ(stage->rankingItems().size(), 100u);
    EXPECT_EQ(Shown(*stage).back()[2], "401");
}

TEST_F(RankingFormsTest, TheTopOfABoardShowsTheIndicatorWhileItsRequestRuns) {
    ScriptedBackend& client = LoggedIn();
    Save()->set_playerID("010101-saved");
    auto* loading =
        stage->root()->transform().Find("Loading")->sceneObject()->GetComponent<RecordingLoading>();
    ASSERT_NE(loading, nullptr);
    struct Case {
        const char* what;
        bool fails;
        size_t shown;
    };
    // Two rows are expected in all three cases because the first reply puts them there and the
    // failure and the empty reply leave them alone. The order of the cases therefore matters.
    const Case cases[] = {{"a reply", false, 2}, {"a failure", true, 2}, {"an empty reply", false, 2}};
    for (const Case& c : cases) {
        // The index also selects the reply below: index 0 is the first request on this client and
        // is the one answered with rows.
        const size_t index = client.requests.size();
        const engine::RoutineHandle fill =
            stage->StartRoutine(stage->ShowTopRankingProcess("PeopleConnected"));
        ASSERT_EQ(client.requests.size(), index + 1) << c.what;
        EXPECT_EQ(client.requests[index].operation, "GetLeaderboard");
        EXPECT_EQ(client.requests[index].body["MaxResultsCount"], 100);
        // Several frames pass without an answer, so the indicator must stay up for the whole wait
        // and not just for the frame in which the request was sent.
        harness->Step(3);
        EXPECT_TRUE(loading->up) << c.what;
        if (c.fails)
            client.Fail(index);
        else if (index == 0)
            client.Reply(index,
                         {{"Leaderboard",
                           {JsonEntry("Q", "FirstABCDEF", 90, 0), JsonEntry("P1", "KaitoABCDEF", 40, 1)}},
                          {"Version", 1}});
        else
            client.Reply(index, {{"Leaderboard", nlohmann::json::array()}, {"Version", 1}});
        ASSERT_TRUE(harness->StepUntil([&] { return !fill.IsRunning(); }, 30)) << c.what;
        // Checked after success, failure and an empty reply alike; an exit path that skipped Hide
        // would leave the indicator up.
        EXPECT_FALSE(loading->up) << c.what;
        EXPECT_EQ(Shown(*stage).size(), c.shown) << c.what << ": a failed or empty reply changes nothing";
        // This request carries no offset, and the board is left at -1, the value that does not
        // shift the own rank.
        EXPECT_EQ(stage->validScoreOffset(), -1);
    }
}

TEST_F(RankingFormsTest, TheBoardsAreShownOnlyOnlineLoggedInAndWithAStatistic) {
    auto waypoint = MVGameSettings::main()->waypointDataList()->GetWaypointData("S02");
    // A waypoint with no fields read into it has no statistic, which makes it the stage board's
    // counterpart to a unique board without settings.
    auto bare = std::make_shared<MapWaypointData>();
    auto* unique = Make<UniqueRankingForm>("test/ranking/Unique", Board("UniqueRankingForm", {}));
    harness->Step(1);
    const auto statistic = MVGameSettings::main()->statSettingsList()->GetAll().front();
    struct Case {
        const char* what;
        bool online, loggedIn, withStatistic, showable;
    };
    // Each case after the first takes away exactly one condition, so a wrong result points to the
    // check that is missing.
    const Case cases[] = {
        {"all there", true, true, true, true},
        {"online services off", false, true, true, false},
        {"logged out", true, false, true, false},
        {"no statistic", true, true, false, false},
    };
    for (const Case& c : cases) {
        Save()->set_enableOnlineServices(c.online);
        // A new client for each case, so the log-in of an earlier case does not carry over into
        // the logged-out one.
        Script();
        if (c.loggedIn) scripted->LogIn();
        stage->SetWaypointData(c.withStatistic ? waypoint : bare);
        EXPECT_EQ(stage->CheckIfShowable(), c.showable) << c.what;
        // Drops the statistic set in the previous case. Without this the last case would still
        // find one and the board would be showable.
        unique->OnBeganToHide();
        if (c.withStatistic) unique->SetStatSettings(statistic);
        EXPECT_EQ(unique->CheckIfShowable(), c.showable) << c.what;
    }
}

// Adds the category list and the unique board it opens, connected to each other as in a scene.
class RankingColumnsTest : public RankingFormsTest {
protected:
    void SetUp() override {
        RankingFormsTest::SetUp();
        // The statistic settings are shared by all tests, so their templates are remembered before
        // being swapped for the small column. The swap comes before the list is built, because the
        // columns are made from these templates.
        for (const auto& settings : MVGameSettings::main()->statSettingsList()->GetAll()) {
            kept.push_back(settings->displayUITemplate);
            settings->displayUITemplate = engine::Assets::Get<engine::Template>("test/ranking/Column");
        }
        list = Make<RecordingColumnForm>("test/ranking/List", kList);
        unique = Make<UniqueRankingForm>(
            "test/ranking/Unique", Board("UniqueRankingForm", {{"_categoryButon", "./Root/Categories"}}));
        ASSERT_TRUE(list && unique);
        // The board belongs to another object tree, out of reach of a "./" path. It is therefore
        // entered into the context by name, and ResolveDeferred() then fills in the reference that
        // ReadFields left open.
        engine::ReadContext context("test");
        context.objectsByPath["Unique"] = unique->sceneObject();
        engine::ReadFields(nlohmann::json{{"_uniqueRankingForm", "Unique"}}, *list, context);
        context.ResolveDeferred();
        harness->Step(1);
    }
    void TearDown() override {
        const auto all = MVGameSettings::main()->statSettingsList()->GetAll();
        // Matches by index, which relies on GetAll() giving the same order as in SetUp.
        for (size_t i = 0; i < all.size(); ++i) all[i]->displayUITemplate = kept[i];
        RankingFormsTest::TearDown();
    }
    /// Logs this save in on the embedded backend, whose network check answers at once.
    void LogInLocally() {
        Save()->set_playerID("120000-lists");
        // Set by the success callback alone; a refused log-in would leave it false and show up as
        // the step limit running out.
        bool made = false;
        embedded->LoginWithCustomID(
            {"120000-lists", true}, [&](const auto&) { made = true; }, [](const auto&) {});
        ASSERT_TRUE(harness->StepUntil([&] { return made; }, 10));
    }
    bool Badge(size_t i) const { return list->columns()[i].column->updateNotification()->activeSelf(); }

    std::vector<std::shared_ptr<engine::Template>> kept;
    RecordingColumnForm* list = nullptr;
    UniqueRankingForm* unique = nullptr;
};

TEST_F(RankingColumnsTest, ColumnsFollowTheEnabledSettingsAndBadgesTheirRecords) {
    std::vector<std::shared_ptr<StatSettings>> enabled;
    for (const auto& settings : MVGameSettings::main()->statSettingsList()->GetAll())
        if (settings->enabled) enabled.push_back(settings);
    // Disabled settings get no column, and the rest keep their order, so the index into columns()
    // is not the index into GetAll(). Later tests take the settings from the column for that
    // reason.
    ASSERT_EQ(list->columns().size(), enabled.size());
    for (size_t i = 0; i < enabled.size(); ++i) {
        EXPECT_EQ(list->columns()[i].settings, enabled[i]);
        EXPECT_EQ(list->columns()[i].column->statSettings(), enabled[i]);
    }

    // Two opposite changes: record 1 asks for a badge that is not lit yet, and column 2 is lit by
    // hand without a record asking for it. One update has to correct both.
    store->GetStatData(enabled[1]->statType)->needConfirm = true;
    list->columns()[2].column->SetNotification(true);
    list->UpdateNotification();
    EXPECT_FALSE(Badge(0));
    EXPECT_TRUE(Badge(1));
    EXPECT_FALSE(Badge(2)) << "follows its record at each show";
}

TEST_F(RankingColumnsTest, AClickClearsTheBadgeEvenWhenTheNetworkCheckFails) {
    // The address is a static setting that outlives this test, so it is saved here and put back at
    // the end.
    const std::string probe = MVNetworkUtility::urlToCheckInternetReachability();
    MVNetworkUtility::set_urlToCheckInternetReachability(
        "http://127.0.0.1:" + std::to_string(test::TestServer::ClosedPort()) + "/");
    // Replaces the embedded backend, whose network check would succeed, with a client whose check
    // uses the unreachable address set above.
    backend::BackendClient::Install(
        std::make_shared<backend::RestBackendClient>("T1", "https://127.0.0.1:1", 1.0f));
    const auto settings = list->columns()[1].settings;
    store->GetStatData(settings->statType)->needConfirm = true;
    list->UpdateNotification();
    ASSERT_TRUE(Badge(1));

    // No step follows the click, so the record, the badge and the lock on the list must all change
    // within the call, before the network check has an outcome.
    list->columns()[1].column->Click();
    EXPECT_FALSE(store->GetStatData(settings->statType)->needConfirm);
    EXPECT_FALSE(Badge(1));
    EXPECT_FALSE(list->canvasGroup()->interactable()) << "not interactable while the board opens";
    // The list becoming interactable again marks the end of the failed attempt; if it stayed
    // locked, the player could not choose another category.
    ASSERT_TRUE(harness->StepUntil([&] { return list->canvasGroup()->interactable(); }, 600));
    EXPECT_FALSE(unique->isInProgress()) << "nothing opened";
    EXPECT_EQ(unique->statSettings(), nullptr);
    MVNetworkUtility::set_urlToCheckInternetReachability(probe);
}

TEST_F(RankingColumnsTest, TheArrowFiresOnceEachWayFromTheScrollEvent) {
    engine::ScrollRect* scroll =
        list->root()->transform().Find("Scroll")->sceneObject()->GetComponent<engine::ScrollRect>();
    // The first two values give one Show between them, the low values after them one Hide, and the
    // rise at the end one Show. Further events on the same side add no trigger, so the animator is
    // not set off again during a long scroll.
    for (float y : {0.5f, 0.6f, 0.1f, 0.05f, 0.3f, 0.9f}) scroll->onValueChanged().Invoke({0, y});
    EXPECT_EQ(list->triggers, (std::vector<std::string>{"Show Arrow", "Hide Arrow", "Show Arrow"}));
    EXPECT_TRUE(list->isShowingArrow());
}

TEST_F(RankingColumnsTest, TheCategoryButtonKeepsTheListAndTheCloseButtonLeavesWithIt) {
    // The board opens only for a logged-in player, so this must come before the click.
    LogInLocally();
    // This routine runs for as long as the list is open. Its handle is used at the end to tell
    // that closing the board has closed the list too.
    const engine::RoutineHandle shown = list->ShowOnSelf();
    ASSERT_TRUE(harness->StepUntil([&] { return list->isShowing(); }, 30));
    const auto settings = list->columns()[0].settings;

    list->columns()[0].column->Click();
    EXPECT_TRUE(list->goToRanking);
    ASSERT_TRUE(harness->StepUntil([&] { return unique->isShowing(); }, 60));
    EXPECT_EQ(unique->columnForm(), list);
    EXPECT_FALSE(list->canvasGroup()->interactable());
    EXPECT_EQ(Texts(*unique->yourRankingItem()), (std::vector<std::string>{"-", "Kaito", "-"}))
        << "the store's record says not on the board: no request";
    // First exit: the board hides and the list remains for another choice.
    unique->categoryButton()->onClick().Invoke();
    ASSERT_TRUE(harness->StepUntil([&] { return !unique->isInProgress(); }, 60));
    EXPECT_EQ(unique->hiddenAnimTrigger(), "Go to Category");
    // The template sets this delay to 0, so 0.5 shows that the category exit put in its own value.
    EXPECT_EQ(unique->hiddenDelay(), 0.5f);
    EXPECT_FALSE(list->goToRanking) << "cleared when the board's wait ended";
    EXPECT_TRUE(list->isShowing()) << "the list stays open";
    // The list takes input again slightly after the board has ended, so a few frames are allowed
    // before the check.
    harness->Step(2);
    EXPECT_TRUE(list->canvasGroup()->interactable());

    // Opening the board a second time also shows that the first exit left the list in a usable
    // state.
    list->columns()[0].column->Click();
    ASSERT_TRUE(harness->StepUntil([&] { return unique->isShowing(); }, 60));
    unique->closeButton()->onClick().Invoke();
    // Second exit: the close button ends the board and the list behind it, so the list's own
    // routine must finish without its close button being pressed.
    ASSERT_TRUE(harness->StepUntil([&] { return !shown.IsRunning(); }, 120));
    EXPECT_EQ(unique->hiddenAnimTrigger(), "Hide");
    ASSERT_FALSE(list->triggers.empty());
    EXPECT_EQ(list->triggers.back(), "MakeHidden");
    // One in total over both visits, which shows that the category exit did not trigger the list's
    // hiding.
    EXPECT_EQ(std::count(list->triggers.begin(), list->triggers.end(), "MakeHidden"), 1);
    EXPECT_FALSE(list->isShowing());
    EXPECT_EQ(unique->hiddenAnimTrigger(), "Hide") << "the last exit's trigger stays set";
}

// Puts a notice on small tier tables of its own, so the expected bounds do not depend on the
// game's real settings.
class NotificationUpFormTest : public RankingFormsTest {
protected:
    void SetUp() override {
        RankingFormsTest::SetUp();
        notice = Make<NotificationUpForm>("test/ranking/Notice", kNotice);
        ASSERT_NE(notice, nullptr);
        tiers = std::make_shared<StatNotificationSettings>();
        engine::ReadContext context("test");
        // The two tables differ on purpose: the same position gives different bounds for a stage
        // and for a unique statistic, which reveals use of the wrong table.
        engine::ReadFields(nlohmann::json{{"_stageRankTierSettings",
                                           {{{"_rankOffset", 0}, {"_notificationStep", 10}},
                                            {{"_rankOffset", 100}, {"_notificationStep", 50}}}},
                                          {"_uniqueRankTierSettings",
                                           {{{"_rankOffset", 0}, {"_notificationStep", 1}},
                                            {{"_rankOffset", 10}, {"_notificationStep", 5}},
                                            {{"_rankOffset", 50}, {"_notificationStep", 25}}}}},
                           *tiers, context);
        engine::Assets::Put("test/ranking/Tiers", tiers);
        // Must be read before SetTiers replaces it, since TearDown puts this object back into the
        // shared game settings.
        kept = MVGameSettings::main()->statNotificationSettings();
        SetTiers("test/ranking/Tiers");
        harness->Step(1);
    }
    void TearDown() override {
        // The kept settings are stored as an asset first, because SetTiers takes an asset path and
        // not an object.
        engine::Assets::Put("test/ranking/Kept", kept);
        SetTiers("test/ranking/Kept");
        RankingFormsTest::TearDown();
    }
    static void SetTiers(const char* path) {
        engine::ReadContext context("test");
        // Reads the one field given and goes through the same reader as loaded data, so the path
        // is looked up among the stored assets.
        engine::ReadFields(nlohmann::json{{"_statNotificationSettings", path}}, *MVGameSettings::main(),
                           context);
    }
    static std::string Rank(const TMPLocalizedText* label) {
        // "<off>" separates a label whose insertion is switched off from one that inserts an empty
        // text.
        return label->enableInsertion() ? label->insertionText() : "<off>";
    }
    std::vector<bool> Groups() const {
        // Fixed order: update, rank-in, tier. The expected vectors in the tests follow it.
        return {notice->updateUI()->activeSelf(), notice->rankInUI()->activeSelf(),
                notice->updateTierUI()->activeSelf()};
    }

    NotificationUpForm* notice = nullptr;
    std::shared_ptr<StatNotificationSettings> tiers;
    std::shared_ptr<StatNotificationSettings> kept;
};

TEST_F(NotificationUpFormTest, EachKindShowsItsGroupTitleAndRanks) {
    const MVLocalizationSettings& keys = *MVGameSettings::main()->mvLocalizationSettings();
    notice->SetStatSettings(MVGameSettings::main()->statSettingsList()->GetAll().front());
    // Positions count from zero and ranks from one, so 11 and 4 appear as 12 and 5.
    notice->SetInfo(Type::Update, 11, 4);
    EXPECT_EQ(Groups(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(notice->titleLabel()->localizationKey(), keys.rankUp());
    EXPECT_EQ(Rank(notice->prevRankLabel()), "12");
    EXPECT_EQ(Rank(notice->currentRankLabel()), "5");

    notice->SetInfo(Type::updateAtFirstTime, NotificationStatData::UnknownPosition, 0);
    EXPECT_EQ(Groups(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(notice->titleLabel()->localizationKey(), keys.rankIn());
    EXPECT_EQ(Rank(notice->currentRankLabelRankIn()), "1");

    // The unknown position is the largest 32-bit signed number, 2147483647. Adding one in 32 bits
    // would overflow, so the sum has to be made in a wider type.
    notice->SetInfo(Type::Update, NotificationStatData::UnknownPosition, 4);
    EXPECT_EQ(Rank(notice->prevRankLabel()), "2147483648") << "in 64 bits";

    // The title was last set to the rank-up key by the call above, and all three groups go off.
    notice->SetInfo(Type::None, 3, 2);
    EXPECT_EQ(Groups(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(notice->titleLabel()->localizationKey(), keys.rankUp()) << "None leaves the title";
}

TEST_F(NotificationUpFormTest, ATierShowsItsBoundFromTheTableOfTheLastPreparation) {
    auto waypoint = MVGameSettings::main()->waypointDataList()->GetWaypointData("S02");
    const auto statistic = MVGameSettings::main()->statSettingsList()->GetAll().front();
    struct Case {
        bool stage;
        std::int32_t current;
        const char* bound;
    };
    // In the stage table, 37 lies in the tier with step 10 and gives 40, while 120 lies past
    // offset 100 with step 50 and gives 150. The unique table uses step 25 past offset 50, so 120
    // gives 125. The repeated stage case checks that the notice changes back after a unique
    // statistic.
    const Case cases[] = {
        {true, 37, "40"}, {true, 120, "150"}, {false, 120, "125"}, {true, 120, "150"}, {false, 37, "40"}};
    for (const Case& c : cases) {
        // Each of the two calls selects the table for the SetInfo that follows, so it has to come
        // first.
        if (c.stage)
            notice->SetMapWaypintData(waypoint);
        else
            notice->SetStatSettings(statistic);
        notice->SetInfo(Type::UpdateTier, 200, c.current);
        EXPECT_EQ(notice->isStageStat(), c.stage);
        EXPECT_EQ(Groups(), (std::vector<bool>{false, false, true}));
        EXPECT_EQ(Rank(notice->currentRankLabelUpdateTier()), c.bound)
            << c.current << (c.stage ? " stage" : "");
    }
}

TEST_F(NotificationUpFormTest, TheStageNumberIsItsStatisticNameWithoutThePrefix) {
    auto waypoint = std::make_shared<MapWaypointData>();
    auto settings = std::make_shared<StageStatSettings>();
    // The leading zero must survive, so the number is handled as text and not parsed.
    settings->playFabStatName = "Stage_012";
    engine::Assets::Put("test/ranking/Stage12", settings);
    engine::ReadContext context("test");
    engine::ReadFields(nlohmann::json{{"_id", "S12"},
                                      {"_displayNameKey", "MAP_STAGE_LANDSEND"},
                                      {"_statSettings", "test/ranking/Stage12"}},
                       *waypoint, context);
    notice->SetMapWaypintData(waypoint);
    for (const auto& label : notice->stageNumberLabels()) EXPECT_EQ(label->text(), "012");
    EXPECT_EQ(notice->stageNameLabel()->localizationKey(), LocalizationKey::MAP_STAGE_LANDSEND);

    LogCapture log;
    // Without a statistic there is no number to show. The labels must be emptied, or they would
    // keep "012" from the previous waypoint, and the notice still counts as one for a stage.
    auto bare = std::make_shared<MapWaypointData>();
    notice->SetMapWaypintData(bare);
    for (const auto& label : notice->stageNumberLabels()) EXPECT_EQ(label->text(), "");
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(notice->isStageStat());
}

TEST_F(NotificationUpFormTest, ATicketReplacesTheLastAndTheButtonEndsTheWait) {
    const auto all = MVGameSettings::main()->statSettingsList()->GetAll();
    const auto keptTemplate = all[0]->displayUITemplate;
    // The ticket is made from this template during SetStatSettings, so the small column has to be
    // in place for the two calls and the shared setting can be restored straight after them.
    all[0]->displayUITemplate = engine::Assets::Get<engine::Template>("test/ranking/Column");
    notice->SetStatSettings(all[0]);
    // Called twice on purpose: a second ticket added beside the first would make the child count
    // 2.
    notice->SetStatSettings(all[0]);
    all[0]->displayUITemplate = keptTemplate;
    EXPECT_EQ(notice->ticketParent()->childCount(), 1);

    // The contents are set before the form is shown, as the routine below does not receive them.
    notice->SetInfo(Type::Update, 3, 1);
    const engine::RoutineHandle shown = notice->ShowOnSelf();
    ASSERT_TRUE(harness->StepUntil([&] { return notice->isWaiting(); }, 60));
    // Extra frames after the wait has begun, to show that the notice does not close by itself
    // after a short time.
    harness->Step(10);
    EXPECT_TRUE(shown.IsRunning()) << "waits for its button";
    notice->button()->onClick().Invoke();
    EXPECT_TRUE(harness->StepUntil([&] { return !shown.IsRunning(); }, 120));
}

}  // namespace
}  // namespace morvella::testing
