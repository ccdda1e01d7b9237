// The run's end: the receipt queued on the printer, the best record, the statistics and the
// stage's save record read back from the save file, and the ending state itself (its order and
// clocks, the printer's buttons, the photos offered, a printer without buttons).

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FirstStage.h"
#include "audio/BaseSEPlayer.h"
#include "core/helpers/RNGStateStack.h"
#include "core/helpers/Saturating.h"
#include "core/localization/LocalizationKey.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "core/save/SaveDataStream.h"
#include "core/save/SaveTestSupport.h"
#include "core/settings/MVGameSettings.h"
#include "core/stats/MVStatisticsHelper.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "map/MapWaypointDataList.h"
#include "online/BaseNotificationStatDataStore.h"
#include "online/ReceiptDataController.h"
#include "online/ScreenShotter.h"
#include "stage/GameMain.h"
#include "stage/ending/GameScreenshot.h"
#include "stage/ending/ReceiptBuilder.h"
#include "stage/ending/RecordUpdate.h"
#include "stage/objects/CollectionItem.h"
#include "stage/objects/CollectionItemStore.h"
#include "stage/objects/Elite.h"
#include "stage/objects/FallingItem.h"
#include "stage/states/IntoTheMouth_v2.h"
#include "support/Harness.h"
#include "support/Spy.h"
#include "ui/BaseMenu.h"
#include "ui/BasePrinter.h"
#include "ui/MainScenePhotoMenu.h"
#include "ui/MainSceneUI.h"
#include "ui/StageAdsSettings.h"
#include "ui/forms/MainSceneFormProvider.h"

namespace morvella {
namespace {

using testing::Journal;
using Type = ScoreData::ScoreType;

std::string Name(LocalizationKey key) {
    return std::string(LocalizationKeyName(key));
}

// The parse result is dereferenced without a check, so the name has to be that of an existing key.
// A misspelled name in a test table is not reported as a failed expectation here.
LocalizationKey Key(const char* name) {
    return *TryParseLocalizationKey(name);
}

// A journal line stamped with the real and the game time since `Stamp::zero`.
struct Stamp {
    static inline double realZero = 0;
    static inline float gameZero = 0;
    // Start calls this just before it loads the stage level, so the times the ending tests compare
    // also include that load and the level's first frames.
    static void Reset() {
        realZero = engine::Time::realtimeSinceStartup();
        gameZero = engine::Time::time();
    }
    // Records the order only. Events whose moment matters to a test go through Timed, which writes
    // the same journal line and also keeps its time.
    static void Note(const std::string& line) { Journal().push_back(line); }
    // One map for the whole process, keyed by the journal line. It outlives each test, so SetUp of
    // EndingTest clears it together with the journal; otherwise a time from an earlier test could
    // answer for a line that this run did not write.
    static std::map<std::string, double>& real() {
        static std::map<std::string, double> times;
        return times;
    }
    // A line written twice appears twice in the journal but keeps only its latest time. That is
    // why the printer numbers its feeds: "printer feed 0" and "printer feed 1" each keep a time of
    // their own.
    static void Timed(const std::string& line) {
        Note(line);
        real()[line] = engine::Time::realtimeSinceStartup() - realZero;
    }
};

}  // namespace

// Writes every queued line; a feed moves the queue to `printed`.
class RecordingPrinter : public BasePrinter {
public:
    // Binds the two button references to their field names in the scene data. Without it the scene
    // could not fill them, and the getters below would have no button to return.
    void Reflect(engine::Reflector& r) override { r("_mapButton", mapButton)("_shareButton", shareButton); }
    void PrintLogo() override { queued.push_back("logo"); }
    void PrintText(LocalizationKey key, PrintOption option) override {
        queued.push_back("text " + Name(key) + (option == PrintOption::Highlight ? " highlight" : ""));
    }
    // The count is written even when it is 0, so the lines for the total and the best score read
    // "x0" in the expected lists, while an earnings line reads for example "x2 200".
    void PrintColumn(LocalizationKey key, int num, int value) override {
        queued.push_back(fmt::format("column {} x{} {}", Name(key), num, value));
    }
    void PrintBorder() override { queued.push_back("border"); }
    void LineBreak() override { queued.push_back("break"); }
    // A float is formatted in its shortest form, so 0.3f gives "wait 0.3" and a whole 1 gives "1"
    // without decimals. The expected lines rely on that spelling.
    void AddWaitBehaviour(float wait) override { queued.push_back(fmt::format("wait {}", wait)); }
    void AddDisplayNumBehaviour(int num) override { queued.push_back(fmt::format("display {}", num)); }
    void AddAnimationBehaviour(const std::string& trigger, float wait) override {
        queued.push_back(fmt::format("animation {} {}", trigger, wait));
    }
    void SetScrollActive(bool active) override {
        Stamp::Note(active ? "printer scroll on" : "printer scroll off");
    }
    void Show() override { Stamp::Timed("printer show"); }
    void Hide() override { Stamp::Note("printer hide"); }
    void TurnButtonOn() override { Stamp::Timed("printer buttons"); }
    engine::Button* GetMapButton() const override { return mapButton.get(); }
    engine::Button* GetShareButton() const override { return shareButton.get(); }
    // The queue is moved before the coroutine gives up its frame, so whoever waits for the feed
    // resumes with these lines already in `printed`. Lines queued afterwards stay back for the
    // next feed, which is how the receipt and the best record come to be two feeds in the ending
    // state.
    engine::Routine Feed() override {
        Stamp::Timed(fmt::format("printer feed {}", feeds++));
        printed.insert(printed.end(), queued.begin(), queued.end());
        queued.clear();
        co_await engine::NextFrame{};
    }

    // The tests that call the queueing functions directly run no feed and read this list. The
    // tests of the running state read `printed`, since each feed empties this one.
    std::vector<std::string> queued;
    std::vector<std::string> printed;
    int feeds = 0;
    engine::Ref<engine::Button> mapButton;
    engine::Ref<engine::Button> shareButton;
};
MV_REGISTER_COMPONENT(RecordingPrinter);

// A score ledger the test fills: kinds by name, added in order.
class FakeScoreStore : public BaseScoreStore {
public:
    // The first call for a name fixes its type, points, key and statistic; a later call with the
    // same name reuses that data and ignores those arguments. `times` appends the same pointer
    // again, so Add with 100 points and times 2 gives two ledger entries sharing one ScoreData.
    void Add(const std::string& name, Type type, int score, const char* key, StatType stat = StatType::None,
             int times = 1) {
        // The lookup inserts an empty pointer for a new name, and the reference lets the
        // assignment below fill that very entry. An empty pointer therefore means that the name
        // has not been seen yet.
        auto& kind = kinds[name];
        if (!kind) {
            auto data = std::make_shared<ScoreData>();
            data->scoreName = name;
            data->scoreType = type;
            data->score = score;
            data->localizationKey = Key(key);
            data->statType = stat;
            kind = data;
        }
        for (int i = 0; i < times; ++i) ledger.push_back(kind);
    }
    // A type without entries answers -1, not 0, so a caller must not add the result up as a plain
    // count.
    int GetTypeCount(Type type) override {
        int n = 0;
        for (const auto& d : ledger) n += d->scoreType == type;
        return n > 0 ? n : -1;
    }
    // Groups the ledger into one column per kind, in the order in which the kinds first appear. A
    // Farmer followed by three Maids gives Farmer with count 1, then Maid with count 3.
    std::vector<ScoreColumn> GetEarningList(Type type) override {
        std::vector<ScoreColumn> columns;
        for (const auto& d : ledger) {
            if (d->scoreType != type) continue;
            // Kinds are told apart by pointer, not by name or points. This works because Add hands
            // out one shared ScoreData per name.
            auto at = std::find_if(columns.begin(), columns.end(),
                                   [&](const ScoreColumn& c) { return c.column == d; });
            if (at == columns.end())
                columns.push_back({d, 1});
            else
                ++at->count;
        }
        return columns;
    }
    // Each ledger entry is appended under its statistic, repeats included, so three farmers give a
    // list of three. Entries with StatType::None get a group too; leaving that group out of the
    // counters is up to the code under test.
    StatTypeDictionary GetStatTypeDictionary() const override {
        StatTypeDictionary dict;
        for (const auto& d : ledger) {
            auto at =
                std::find_if(dict.begin(), dict.end(), [&](const auto& e) { return e.first == d->statType; });
            if (at == dict.end())
                dict.push_back({d->statType, {d}});
            else
                at->second.push_back(d);
        }
        return dict;
    }
    // The sum stops at the int limit instead of wrapping round. With two pies worth the largest
    // int each, the total is still the largest int, which the limit test compares with the printed
    // total.
    int CalcTotalScore() const override {
        int total = 0;
        for (const auto& d : ledger) total = SaturatingAdd(total, d->score);
        return total;
    }

    // Has to be cleared together with the ledger when a test starts over. If only the ledger were
    // emptied, an Add under an old name would bring back the old points and type.
    std::map<std::string, std::shared_ptr<ScoreData>> kinds;
    std::vector<std::shared_ptr<const ScoreData>> ledger;
};
MV_REGISTER_COMPONENT(FakeScoreStore);

// Photos handed to the ending as if the player had taken them.
class PhotoSupply : public GameScreenshot {
public:
    // Fills the inherited list directly, so no picture is rendered. Each photo is a texture object
    // of its own, which lets the tests check by pointer which photos were offered and in which
    // order.
    void Add(int count) {
        for (int i = 0; i < count; ++i) _screenshots.push_back(std::make_shared<engine::Texture2D>(4, 4));
    }
};
MV_REGISTER_COMPONENT(PhotoSupply);

class RecordingUpload : public ReceiptDataController {
public:
    void PrepareOldReceiptData() override { Stamp::Note("receipt prepare"); }
    // Hands back an empty handle, as no upload runs here. The journal line alone shows that the
    // ending asked for it, after the prepare call.
    engine::RoutineHandle UploadOldReceiptData() override {
        Stamp::Note("receipt upload");
        return {};
    }
};
MV_REGISTER_COMPONENT(RecordingUpload);

class RecordingStatStore : public BaseNotificationStatDataStore {
public:
    // Returns a pointer into the vector, or null if no record has that statistic. AddRecord can
    // move the elements, so the pointer must not be kept across it; the tests ask again each time.
    // With two records of one type the first is found.
    NotificationStatData* GetStatData(StatType type) override {
        for (auto& record : records)
            if (record.settings && record.settings->statType == type) return &record;
        return nullptr;
    }
    void AddRecord(StatType type) {
        auto settings = std::make_shared<StatSettings>();
        settings->statType = type;
        records.emplace_back(settings, false, 0);
    }
    std::vector<NotificationStatData> records;
};
MV_REGISTER_COMPONENT(RecordingStatStore);

class RecordingSEPlayer : public BaseSEPlayer {
public:
    engine::AudioSource* PlayCommonSE(const std::string& key) override {
        // The sound's key becomes part of the line, and its time is kept because the tests measure
        // the gaps between the chomp, the swallow and the printer.
        Stamp::Timed("sound " + key);
        return nullptr;
    }
};
MV_REGISTER_COMPONENT(RecordingSEPlayer);

class RecordingMenu : public BaseMenu {
public:
    void Hide() override { Stamp::Note("photo menu hide"); }
    void TurnUIElementOff() override { Stamp::Note("photo menu off"); }
};
MV_REGISTER_COMPONENT(RecordingMenu);

class RecordingResultForm : public StageResultForm {
public:
    engine::Routine Show() override {
        // This override replaces the base Show, so it counts the call itself. The line written
        // next is the one the tests wait for as the end of the run.
        CountShow();
        Stamp::Timed("result form");
        co_await engine::NextFrame{};
    }
};
MV_REGISTER_COMPONENT(RecordingResultForm);

class RecordingSelectForm : public ShareSelectForm {
public:
    void SetPhotoTextures(const std::vector<std::shared_ptr<engine::Texture2D>>& photos) override {
        given = photos;
    }
    engine::Routine Show() override {
        CountShow();
        // The number comes from the photos handed over beforehand, so SetPhotoTextures has to come
        // before Show. With three photos the line is "select form 3", the text the tests search
        // for.
        Stamp::Note(fmt::format("select form {}", given.size()));
        co_await engine::NextFrame{};
    }
    std::vector<std::shared_ptr<engine::Texture2D>> given;
};
MV_REGISTER_COMPONENT(RecordingSelectForm);

class RecordingConfirmForm : public ShareConfirmationForm {
public:
    // Keeps the texture itself, so a test can check that the form was given the very photo the
    // player took and not merely one like it.
    void SetShareTexture(std::shared_ptr<engine::Texture2D> texture) override { given = std::move(texture); }
    engine::Routine Show() override {
        CountShow();
        Stamp::Note("confirmation form");
        co_await engine::NextFrame{};
    }
    std::shared_ptr<engine::Texture2D> given;
};
MV_REGISTER_COMPONENT(RecordingConfirmForm);

namespace {

using Lines = std::vector<std::string>;

// The base for the tests that call the receipt, record and statistics functions one at a time. The
// printer, score store, coin store and statistics store are bare components on one object, and the
// save lives in a sandbox folder. EndingStateTest builds on it but works with the components of a
// loaded scene.
class EndingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        Stamp::real().clear();
        settings = engine::Assets::Get<MVGameSettings>("settings/ending/GameSettings");
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use the settings and the keys without checking them again.
        ASSERT_NE(settings, nullptr);
        MVGameSettings::set_main(settings);
        // A bare pointer that owns nothing. It is usable only while the localization settings are
        // alive, so it must not be kept beyond the fixture's `settings`.
        keys = settings->mvLocalizationSettings().get();
        ASSERT_NE(keys, nullptr);
        Select("First");
        auto* holder = engine::SceneObject::Create("Parts");
        printer = holder->AddComponent<RecordingPrinter>();
        store = holder->AddComponent<FakeScoreStore>();
        coins = holder->AddComponent<CollectionItemStore>();
        online = holder->AddComponent<RecordingStatStore>();
    }
    void TearDown() override {
        // The level is loaded and stepped while the main settings are still set; only then are
        // they cleared. The other order would run that load and frame without them.
        harness.Load("Main_Level");
        harness.Step(1);
        MVGameSettings::set_main(nullptr);
        MVRuntimeData::Initialize();
        // Needed because the test of the two clocks halves the time scale. If one of its
        // assertions fails before it restores the value, this line keeps the half speed from
        // reaching the next test.
        engine::Time::set_timeScale(1);
    }
    // An empty id deselects the waypoint, which is how a test plays an ending without a stage. Any
    // other id is looked up in the list of the test settings.
    void Select(const std::string& id) {
        auto list = settings->waypointDataList();
        list->set_selected(id.empty() ? nullptr : list->GetWaypointData(id));
    }
    const MapWaypointData* Waypoint(const char* id) const {
        return settings->waypointDataList()->GetWaypointData(id).get();
    }
    // The save data held in memory, where tests prepare values and where unsaved changes can be
    // seen. What has really been written is read with SaveDataStream::LoadPlayerSaveData instead,
    // and many checks depend on that difference.
    std::shared_ptr<PlayerSaveData> Saved() { return SaveDataStream::TryGetOrLoadPlayerSaveData(); }
    // Creates the stage's record if there is none, so a test can set a best score or a play count
    // on a fresh save without adding the record first.
    StageSaveData& Record(const char* id) { return ending::EnsureStageRecord(*Saved(), id); }

    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/stage"}};
    // Held in an optional so that a test can replace it midway. Building it in place gives each
    // test a sandbox from the start.
    std::optional<testing::SaveSandbox> sandbox{std::in_place};
    /// A new data folder: no save file, a fresh record.
    void FreshSave() {
        // Table tests that save call this between cases. Without it the best score, the stars, the
        // play count and the unlock flag of one case would carry over into the next.
        sandbox.reset();
        sandbox.emplace();
    }
    std::shared_ptr<MVGameSettings> settings;
    const MVLocalizationSettings* keys = nullptr;
    RecordingPrinter* printer = nullptr;
    FakeScoreStore* store = nullptr;
    CollectionItemStore* coins = nullptr;
    RecordingStatStore* online = nullptr;
};

// The order of the sections on the receipt, whatever order the points were earned in. Type::Other
// stands before Type::Attach, so its points are already in the running display when the first line
// of joined people is printed.
const std::vector<Type> PrintOrder{Type::Item, Type::Other, Type::Attach, Type::Eaten};

// Compares the whole queue, so an extra, lost or moved line fails the case. Each printed section
// is a heading, a border, a display and a column for each kind, a border, the subtotal, a break
// and a wait; the grand total follows the bonus animation once.
TEST_F(EndingTest, TheReceiptQueue) {
    const Lines opening{"logo", "wait 0.3"};
    const Lines closing{"animation Bonus 1", "break"};
    auto join = [](std::vector<Lines> parts) {
        Lines all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything; all they
        // work on is the store passed in.
        void (*fill)(FakeScoreStore&);
        Lines expected;
        int total;
    };
    const std::vector<Case> cases{
        {"no score", [](FakeScoreStore&) {},
         join({opening, closing, {"column RECEIPT_TOTAL_SCORE x0 0", "break"}}), 0},
        {"one kind twice",
         [](FakeScoreStore& s) {
             // Two entries at 100 points share one column, so the display jumps straight to 200
             // and both the column and the subtotal read "x2 200".
             s.Add("Farmer", Type::Attach, 100, "RECEIPT_CONNECTED_FARMERS", StatType::None, 2);
         },
         join({opening,
               {"text RECEIPT_CATEGORY_PEOPLE_CONNECTED", "border", "display 200",
                "column RECEIPT_CONNECTED_FARMERS x2 200", "border", "column RECEIPT_SUB_TOTAL x2 200",
                "break", "wait 0.3"},
               closing,
               {"column RECEIPT_TOTAL_SCORE x0 200", "break"}}),
         200},
        {"two sections in print order, the display running over both",
         [](FakeScoreStore& s) {
             // The farmer is earned first but printed second, because items lead the print order.
             // The display runs on across sections: 300 for the bear, 300 + 100 = 400 for the
             // farmer, 400 + 3 * 50 = 550 for the maids. The subtotals start again in each
             // section, so the second is 4 entries and 250 points.
             s.Add("Farmer", Type::Attach, 100, "RECEIPT_CONNECTED_FARMERS");
             s.Add("Bear", Type::Item, 300, "RECEIPT_BEARS");
             s.Add("Maid", Type::Attach, 50, "RECEIPT_CONNECTED_MAIDS", StatType::None, 3);
         },
         join({opening,
               {"text RECEIPT_CATEGORY_ITEMS_COLLECTED", "border", "display 300",
                "column RECEIPT_BEARS x1 300", "border", "column RECEIPT_SUB_TOTAL x1 300", "break",
                "wait 0.3"},
               {"text RECEIPT_CATEGORY_PEOPLE_CONNECTED", "border", "display 400",
                "column RECEIPT_CONNECTED_FARMERS x1 100", "display 550",
                "column RECEIPT_CONNECTED_MAIDS x3 150", "border", "column RECEIPT_SUB_TOTAL x4 250", "break",
                "wait 0.3"},
               closing,
               {"column RECEIPT_TOTAL_SCORE x0 550", "break"}}),
         550},
        {"a section without a heading key is not printed but counts",
         [](FakeScoreStore& s) {
             // What this section lacks is a heading; its column key is an ordinary one. Its 2 *
             // 250 = 500 points leave no line of their own but are already in the running sum, so
             // the farmer's display reads 500 + 100 = 600 while that section's subtotal stays 100.
             s.Add("Car", Type::Other, 250, "RECEIPT_CATS", StatType::None, 2);
             s.Add("Farmer", Type::Attach, 100, "RECEIPT_CONNECTED_FARMERS");
         },
         join({opening,
               {"text RECEIPT_CATEGORY_PEOPLE_CONNECTED", "border", "display 600",
                "column RECEIPT_CONNECTED_FARMERS x1 100", "border", "column RECEIPT_SUB_TOTAL x1 100",
                "break", "wait 0.3"},
               closing,
               {"column RECEIPT_TOTAL_SCORE x0 600", "break"}}),
         600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->ledger.clear();
        store->kinds.clear();
        printer->queued.clear();
        c.fill(*store);
        const int total = ending::CalcTotalScoreAndSetupPrinter(*printer, *store, keys, PrintOrder);
        EXPECT_EQ(printer->queued, c.expected);
        EXPECT_EQ(total, c.total);
        // The receipt's sum is built up section by section and the store's over the ledger. They
        // have to agree, because the player sees the one while the statistics use the other.
        EXPECT_EQ(total, store->CalcTotalScore()) << "the printed total is the store's";
    }
    EXPECT_TRUE(harness.log().Contains("score section 3 has no heading key; its 500 points count"));
}

// A new record needs a total strictly above the saved best, with a negative best counted as 0. The
// call only queues lines and marks the record; the score itself stays as it was, and
// UpdateSavedata raises it later.
TEST_F(EndingTest, TheBestRecordShowsTheSavedBestAndOnlyAHigherTotalIsANewRecord) {
    const Lines newRecord{"wait 0.5", "break", "text RECEIPT_NEW_RECORD highlight", "break"};
    struct Case {
        const char* name;
        int saved;
        int total;
        bool isNew;
    };
    // In the last case a total of 0 is above -40 but not above the 0 that is shown, so it is no
    // new record. Comparing with the raw value would announce one for a run without points.
    for (const Case& c :
         {Case{"equal", 5000, 5000, false}, Case{"one point higher", 5000, 5001, true},
          Case{"lower", 5000, 10, false}, Case{"new stage", 0, 1, true},
          Case{"new stage without score", 0, 0, false}, Case{"a negative best reads 0", -40, 0, false}}) {
        SCOPED_TRACE(c.name);
        StageSaveData record("First");
        record.set_score(c.saved);
        printer->queued.clear();
        EXPECT_EQ(ending::QueueBestRecord(*printer, keys, record, c.total), c.isNew);
        Lines expected{fmt::format("column RECEIPT_BEST_SCORE x0 {}", std::max(c.saved, 0))};
        if (c.isNew) expected.insert(expected.end(), newRecord.begin(), newRecord.end());
        EXPECT_EQ(printer->queued, expected);
        EXPECT_EQ(record.needUpdateScoreNofitication(), c.isNew);
        EXPECT_EQ(record.score(), c.saved) << "the best is saved later";
    }
}

// The first table is a series of runs on one save, so the order of its rows matters: each row
// starts from the best, the stars and the play count the rows before it left. The second half
// starts from stars that have already been presented.
TEST_F(EndingTest, TheSaveRecordReadBackFromTheFile) {
    // The stage played here is "First", so its stars must not open anything: the unlock flag is
    // raised only for the stage named as the furthest.
    Saved()->set_highestProgressID("Second");
    struct Case {
        int total;
        int best;
        int stars;
    };
    // The best only grows, so the stars do too; each run adds one play.
    int plays = 0;
    // The first three rows step over the thresholds one by one. The last run scores only 100, yet
    // the best stays 6000 with 3 stars, because the stars follow the best and not the latest
    // total.
    for (const Case& c : {Case{3999, 3999, 0}, Case{4000, 4000, 1}, Case{5999, 5999, 2}, Case{6000, 6000, 3},
                          Case{100, 6000, 3}}) {
        SCOPED_TRACE(c.total);
        ending::UpdateSavedata(c.total, Waypoint("First"), coins);
        ++plays;
        // Read from the disk each time, so a change that stayed in memory without being saved
        // fails the case.
        auto file = SaveDataStream::LoadPlayerSaveData();
        const StageSaveData* record = file->stageSaveDataList().GetStageSaveData("First");
        ASSERT_NE(record, nullptr) << "a stage without a record gets one";
        EXPECT_EQ(record->playCount(), plays);
        EXPECT_EQ(record->score(), c.best);
        EXPECT_EQ(record->scoreAchievement().newNum(), c.stars);
        // `newNum` is what the runs have earned and `num` what has already been presented.
        // Updating the save moves only the first, so the second stays 0 through all these runs.
        EXPECT_EQ(record->scoreAchievement().num(), 0);
        EXPECT_FALSE(file->canUnlockNextStage()) << "not the furthest stage";
    }

    // Stars already presented are not earned again.
    Record("First").scoreAchievement().set_num(3);
    Record("First").scoreAchievement().set_newNum(3);
    Record("Second").scoreAchievement().set_num(2);
    Record("Second").scoreAchievement().set_newNum(2);
    // 4500 points are worth one star. That is not above the 2 already presented, so `newNum` stays
    // 2, but one star on the furthest stage is enough to raise the unlock flag.
    ending::UpdateSavedata(4500, Waypoint("Second"), coins);
    EXPECT_EQ(Record("Second").scoreAchievement().newNum(), 2) << "1 star is not above the 2 presented";
    EXPECT_TRUE(Saved()->canUnlockNextStage()) << "a star on the furthest stage";
    auto newNum = [] {
        return SaveDataStream::LoadPlayerSaveData()
            ->stageSaveDataList()
            .GetStageSaveData("Second")
            ->scoreAchievement()
            .newNum();
    };
    // 5500 points give two stars, equal to those presented, so nothing changes. Only the third
    // star at 6000 lifts `newNum` to 3.
    ending::UpdateSavedata(5500, Waypoint("Second"), coins);
    EXPECT_EQ(newNum(), 2);
    ending::UpdateSavedata(6000, Waypoint("Second"), coins);
    EXPECT_EQ(newNum(), 3);
}

// The stars are the number of thresholds the best has reached, and the flag needs at least one
// star on the furthest stage. Each case starts on a fresh save, because both values would
// otherwise survive from the case before.
TEST_F(EndingTest, StarsAndTheUnlockFlag) {
    struct Case {
        const char* name;
        std::vector<int> thresholds;
        int best;
        const char* highest;
        int stars;
        bool unlock;
    };
    // A best equal to a threshold counts as reached. 5999 passes 4000 and 5000 and gives 2 stars,
    // while 6000 gives 3. Without thresholds even 9000 points earn no star, and so no unlock.
    for (const Case& c : {Case{"below the first", {4000, 5000, 6000}, 3999, "W", 0, false},
                          Case{"the first", {4000, 5000, 6000}, 4000, "W", 1, true},
                          Case{"just below the last", {4000, 5000, 6000}, 5999, "W", 2, true},
                          Case{"the last", {4000, 5000, 6000}, 6000, "W", 3, true},
                          Case{"an earlier stage", {4000, 5000, 6000}, 6000, "Later", 3, false},
                          Case{"no thresholds", {}, 9000, "W", 0, false}}) {
        SCOPED_TRACE(c.name);
        FreshSave();
        auto waypoint = std::make_shared<MapWaypointData>();
        engine::ReadContext context("test");
        // Fills the waypoint through the same field reading that assets use, so a case can choose
        // its own thresholds without an asset file.
        engine::ReadFields(nlohmann::json{{"_id", "W"}, {"_scoreAchievements", c.thresholds}}, *waypoint,
                           context);
        // Has to come after FreshSave, which starts a new record and would drop the furthest stage
        // set before it.
        Saved()->set_highestProgressID(c.highest);
        ending::UpdateSavedata(c.best, waypoint.get(), coins);
        auto file = SaveDataStream::LoadPlayerSaveData();
        EXPECT_EQ(file->stageSaveDataList().GetStageSaveData("W")->scoreAchievement().newNum(), c.stars);
        EXPECT_EQ(file->canUnlockNextStage(), c.unlock);
    }
}

// Checks what repeated saving does: coins go into the stage's collection once each, while the
// video countdown drops with every saved run as long as its settings are enabled.
TEST_F(EndingTest, CoinsAreAddedOnceAndTheVideoBreakCountsDownOnlyWithEnabledSettings) {
    coins->AddId("C_2");
    coins->AddId("C_5");
    // The same coin again. The store is also saved twice below without being emptied, so both ways
    // of getting a duplicate are covered; two flags remain, in the order first taken.
    coins->AddId("C_2");
    const int before = Saved()->stageAdsCountTillNext();
    ending::UpdateSavedata(100, Waypoint("First"), coins);
    ending::UpdateSavedata(100, Waypoint("First"), coins);
    auto file = SaveDataStream::LoadPlayerSaveData();
    const auto& flags = file->stageSaveDataList().GetStageSaveData("First")->collection().collectionFlags();
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[0].id, "C_2");
    EXPECT_EQ(flags[1].id, "C_5");
    // Two saved runs lower the countdown by one each. The coins have no influence on it.
    EXPECT_EQ(file->stageAdsCountTillNext(), before - 2);

    auto disabled = std::make_shared<StageAdsSettings>();
    engine::ReadContext context("test");
    engine::ReadFields(nlohmann::json{{"_isEnables", false}}, *disabled, context);
    // Puts disabled settings in place of what this path gives, so the third run leaves the
    // countdown at two below the start. The cache is cleared afterwards, so the replacement does
    // not stay for later tests.
    engine::Assets::Put("settings/ending/Ads", disabled);
    ending::UpdateSavedata(100, Waypoint("First"), coins);
    EXPECT_EQ(SaveDataStream::LoadPlayerSaveData()->stageAdsCountTillNext(), before - 2);
    engine::Assets::ClearCache();

    // Nothing is changed or saved without a waypoint.
    const auto fileBefore = testing::ReadAll(sandbox->playerFile());
    // The total of 9999 would be a new best for the stage. Comparing the file byte for byte shows
    // that without a waypoint not even the play count is written.
    ending::UpdateSavedata(9999, nullptr, coins);
    EXPECT_EQ(testing::ReadAll(sandbox->playerFile()), fileBefore);
}

// Each statistic takes its own measure of the same ledger: a number of entries, their points or
// the whole run's total. The local counters are raised at once, while the online records only
// receive a value to be added.
TEST_F(EndingTest, TheLocalAndOnlineStatistics) {
    auto& counters = Saved()->playingStat().statDataList();
    // HoopsCleared is left out on purpose of this list, although the ledger below holds a hoop:
    // the test checks that no counter is created for it.
    for (StatType t :
         {StatType::PeopleConnected, StatType::CalorieIntake, StatType::TotalEarnings, StatType::None})
        counters.AddStatType(t, 10);
    store->Add("Farmer", Type::Attach, 100, "RECEIPT_CONNECTED_FARMERS", StatType::PeopleConnected, 3);
    store->Add("Pie", Type::Item, 50, "RECEIPT_BEARS", StatType::CalorieIntake);
    store->Add("Burger", Type::Item, 70, "RECEIPT_CATS", StatType::CalorieIntake);
    store->Add("Glasses", Type::Other, 1000, "RECEIPT_BOATS", StatType::None, 2);
    store->Add("Hoop", Type::Other, 200, "RECEIPT_BOOST_HOOPS", StatType::HoopsCleared);
    store->Add("Money", Type::Other, 5, "RECEIPT_BOATS_COCKPITS", StatType::TotalEarnings);
    const int total = store->CalcTotalScore();
    // 3 * 100 + 50 + 70 + 2 * 1000 + 200 + 5 = 2625. Fixing the sum here means a changed ledger is
    // noticed before the counters are compared.
    ASSERT_EQ(total, 2625);
    auto value = [&](StatType t) {
        const LocalStatData* c = counters.Get(t);
        return c ? c->value : -1;
    };

    ending::UpdateLocalStatistics(store, true);
    EXPECT_EQ(Saved()->playingStat().playCount(), 1);
    // Three joined farmers add 3 to the 10 the counter started with; their 300 points play no
    // part. The next counter works the other way: 10 + 50 + 70 = 130.
    EXPECT_EQ(value(StatType::PeopleConnected), 13);
    EXPECT_EQ(value(StatType::CalorieIntake), 130) << "the points, not the count";
    // The total earnings take in the whole run, not just the 5 points of the entry that carries
    // this statistic. Two entries without a statistic leave the None counter at 10.
    EXPECT_EQ(value(StatType::TotalEarnings), 10 + total);
    EXPECT_EQ(value(StatType::None), 10);
    EXPECT_EQ(value(StatType::HoopsCleared), -1) << "no counter is added";

    // The second argument tells whether there is a stage. Without one the run still counts as
    // played, but the counters are left alone.
    ending::UpdateLocalStatistics(store, false);
    EXPECT_EQ(Saved()->playingStat().playCount(), 2) << "the play count also without a stage";
    EXPECT_EQ(value(StatType::PeopleConnected), 13);

    online->AddRecord(StatType::HoopsCleared);
    online->AddRecord(StatType::TotalEarnings);
    online->AddRecord(StatType::None);
    // With online services off nothing may be put into the records, even though there is a stage.
    // The two refused calls come first, so the values checked after the third call are the work of
    // that call alone.
    Saved()->set_enableOnlineServices(false);
    ending::PrepareOnlineStatistics(store, true, online);
    EXPECT_EQ(online->GetStatData(StatType::HoopsCleared)->addValue, 0) << "online services off";
    Saved()->set_enableOnlineServices(true);
    ending::PrepareOnlineStatistics(store, false, online);
    EXPECT_EQ(online->GetStatData(StatType::HoopsCleared)->addValue, 0) << "no stage";
    ending::PrepareOnlineStatistics(store, true, online);
    // One hoop gives 1, the number of hoops and not its 200 points. The record for None stays at 0
    // even though the ledger has entries of that kind.
    EXPECT_EQ(online->GetStatData(StatType::HoopsCleared)->addValue, 1);
    EXPECT_EQ(online->GetStatData(StatType::TotalEarnings)->addValue, total);
    EXPECT_EQ(online->GetStatData(StatType::None)->addValue, 0);
    // The changes live only in the save data in memory; writing them is a later step of the
    // ending. The sandbox began without a file, so its mere existence would show an early save.
    EXPECT_FALSE(std::filesystem::exists(sandbox->playerFile())) << "the statistics save nothing themselves";
}

// The ending state in a small stage scene, from its entry to the result form.
class EndingStateTest : public EndingTest {
protected:
    // Brings the game to the state under test. The ending scene with its recording parts is loaded
    // first and given its photos and points; the level is then added beside it and has to begin in
    // IntoTheMouth. An assertion that fails in here leaves only this method, not the test that
    // called it.
    void Start(int photos, bool buttons = true) {
        harness.Load("Ending");
        // This is the printer of the loaded scene, which the running state uses. The `printer` and
        // `store` that SetUp made belong to the tests without a scene.
        ui = engine::FindObject("HUD/Printer")->GetComponent<RecordingPrinter>();
        scores = dynamic_cast<FakeScoreStore*>(BaseScoreStore::instance());
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(scores, nullptr);
        if (!buttons) {
            ui->mapButton.Reset();
            ui->shareButton.Reset();
        }
        dynamic_cast<PhotoSupply*>(GameScreenshot::instance())->Add(photos);
        // The standard run: two farmers at 100 points, so the total is 200 unless a test adds
        // more.
        scores->Add("Farmer", Type::Attach, 100, "RECEIPT_CONNECTED_FARMERS", StatType::None, 2);
        harness.Step(1);
        // The zero point lies before the level is loaded, because the ending's clocks begin to run
        // as soon as the level is there.
        Stamp::Reset();
        harness.Load("Main_Level", engine::LoadSceneMode::Additive);
        harness.Step(1);
        ASSERT_EQ(GameMain::instance()->currentStateIs(), GameMain::StateIs::IntoTheMouth);
    }
    bool Has(const std::string& line) const {
        return std::find(Journal().begin(), Journal().end(), line) != Journal().end();
    }
    // A line that is already in the journal ends the wait at once. A test that plays several
    // endings has to clear the journal in between, or it would go on before the new run got there.
    bool RunUntil(const std::string& line, int frames = 1200) {
        return harness.StepUntil([&] { return Has(line); }, frames);
    }
    // Looks the button up by its place in the scene, not through the printer's references, so it
    // can be pressed whatever those references hold.
    engine::Button* Button(const char* name) const {
        return engine::FindObject(std::string("HUD/Printer/") + name)->GetComponent<engine::Button>();
    }
    RecordingPrinter* ui = nullptr;
    FakeScoreStore* scores = nullptr;
};

// Plays a whole ending at half speed, so a wait by the wrong clock shows up as a gap of twice or
// half the expected length. It then compares the full journal, the printed lines, the runtime
// switches and the saved file.
TEST_F(EndingStateTest, TheOrderAndTheTwoClocks) {
    // Set before Start, so that the run finds a best of 150 to show. The 200 points beat it, which
    // gives the second feed its new-record lines.
    Record("First").set_score(150);
    Start(0);
    // Half speed from the start: real waits keep their length, game-time ones double.
    engine::Time::set_timeScale(0.5f);
    ASSERT_TRUE(RunUntil("printer buttons"));
    // Back to full speed before the press; what is measured after this point is a real-time wait,
    // so the change does not alter it.
    engine::Time::set_timeScale(1);
    Button("Map")->Press();
    ASSERT_TRUE(RunUntil("result form"));

    const Lines expected{"sound Giant Chomp", "sound Giant Swallow", "photo menu hide", "photo menu off",
                         "receipt prepare",   "receipt upload",      "printer show",    "printer feed 0",
                         "printer feed 1",    "printer scroll on",   "printer buttons", "printer hide",
                         "result form"};
    // The journals are compared as a whole, so a step that is repeated, added or out of place
    // fails too, not only one that is lost.
    EXPECT_EQ(Journal(), expected);
    EXPECT_TRUE(harness.log().Contains("Upload receipt data"));
    const auto& t = Stamp::real();
    // 1 s to close (real), the mouth's 0.5 s curve at half speed, then 0.5 s and 0.5 s real.
    EXPECT_NEAR(t.at("sound Giant Chomp"), 2.0, 0.1);
    // A wait of 0.5 s that stays 0.5 s at half speed runs on real time. By game time it would have
    // come out as 1 s.
    EXPECT_NEAR(t.at("sound Giant Swallow") - t.at("sound Giant Chomp"), 0.5, 0.05);
    // 1.5 s of game time before the bulk destroy and the first feed: 3 s real at half speed.
    EXPECT_NEAR(t.at("printer feed 0") - t.at("printer show"), 3.0, 0.1);
    const Lines printed{"logo", "wait 0.3", "text RECEIPT_CATEGORY_PEOPLE_CONNECTED", "border", "display 200",
                        "column RECEIPT_CONNECTED_FARMERS x2 200", "border",
                        "column RECEIPT_SUB_TOTAL x2 200", "break", "wait 0.3", "animation Bonus 1", "break",
                        "column RECEIPT_TOTAL_SCORE x0 200", "break",
                        // the second feed: the best saved before the run, and 200 beats it
                        "column RECEIPT_BEST_SCORE x0 150", "wait 0.5", "break",
                        "text RECEIPT_NEW_RECORD highlight", "break"};
    EXPECT_EQ(ui->printed, printed);
    EXPECT_FALSE(MVRuntimeData::CanCountPassedThroat());
    EXPECT_TRUE(MVRuntimeData::CanDisconnectCharacters());
    EXPECT_FALSE(MVRuntimeData::CanAdjustPosition());
    EXPECT_FALSE(MVRuntimeData::CanPlayCharacterSE());

    auto file = SaveDataStream::LoadPlayerSaveData();
    // The best that was printed is the old 150, while the file now holds 200. The record is saved
    // only after the best has been queued; the other way round the receipt would show the new
    // total as the old best.
    EXPECT_EQ(file->stageSaveDataList().GetStageSaveData("First")->score(), 200);
    EXPECT_EQ(file->playingStat().playCount(), 1);
    EXPECT_NEAR(t.at("result form") - t.at("printer buttons"), 0.5, 0.1) << "0.5 s real after the save";
}

// Plays one ending for each row. Without photos the result form comes directly, a single photo
// goes to the confirmation form, and several go to the select form, whichever of the two buttons
// was pressed.
TEST_F(EndingStateTest, OnlyTheFirstPressCountsAndPhotosAreOfferedInTheOrderTaken) {
    struct Case {
        int photos;
        const char* button;
        const char* offered;
    };
    for (const Case& c : {Case{0, "Share", ""}, Case{1, "Map", "confirmation form"},
                          Case{3, "Share", "select form 3"}, Case{3, "Map", "select form 3"}}) {
        SCOPED_TRACE(fmt::format("{} photos, {}", c.photos, c.button));
        Journal().clear();
        Start(c.photos);
        ASSERT_TRUE(RunUntil("printer buttons"));
        // A few more frames after the buttons are on. An ending that did not wait for a press
        // could reach the result form in this time.
        harness.Step(3);
        EXPECT_FALSE(Has("result form")) << "waiting for a button";
        Button(c.button)->Press();
        // The two presses after the first must have no effect: the printer is hidden once and the
        // play is counted once, which the checks below confirm.
        Button("Map")->Press();
        Button("Share")->Press();
        ASSERT_TRUE(RunUntil("result form"));
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "printer hide"), 1);
        EXPECT_EQ(Has("confirmation form"), std::string(c.offered) == "confirmation form");
        EXPECT_EQ(Has("select form 3"), std::string(c.offered) == "select form 3");
        const auto& taken = GameScreenshot::instance()->screenshots();
        if (c.photos == 1) {
            EXPECT_EQ(engine::FindObject("Forms/Confirm")->GetComponent<RecordingConfirmForm>()->given,
                      taken[0]);
        }
        if (c.photos == 3) {
            // The lists are compared element by element by pointer, so the same photos in another
            // order would fail.
            EXPECT_EQ(engine::FindObject("Forms/Select")->GetComponent<RecordingSelectForm>()->given, taken);
        }
        EXPECT_EQ(SaveDataStream::LoadPlayerSaveData()->playingStat().playCount(), 1)
            << "saved once, after the buttons";
        // The scenes of this case are dropped before the save folder is replaced, so the next
        // Start begins with neither the old ending nor its save.
        harness.Load("Main_Level");
        harness.Step(1);
        FreshSave();
    }
}

// Starts the counters at or one below the end of the int range and lets a full ending run over
// them. Each must stop at its limit; a wrap would turn a record total or play count negative.
TEST_F(EndingStateTest, CountersAtTheirLimitStayThereThroughTheEnd) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    Record("First").set_playCount(kMax);
    Saved()->playingStat().set_playCount(kMax);
    // The only counter here that runs downwards. One run would lower it by one, so at the smallest
    // int it has to stay where it is.
    Saved()->set_stageAdsCountTillNext(kMin);
    auto& counters = Saved()->playingStat().statDataList();
    counters.AddStatType(StatType::TotalEarnings, kMax - 1);
    counters.AddStatType(StatType::CalorieIntake, kMax - 1);
    counters.AddStatType(StatType::HoopsCleared, kMax);
    Saved()->set_enableOnlineServices(true);
    Start(0);
    auto* waiting = dynamic_cast<RecordingStatStore*>(BaseNotificationStatDataStore::instance());
    ASSERT_NE(waiting, nullptr);
    waiting->AddRecord(StatType::CalorieIntake);
    // One below the limit, so the first pie already goes past it. The value waiting for the online
    // services has to stop at the limit just like the local counters do.
    waiting->GetStatData(StatType::CalorieIntake)->addValue = kMax - 1;
    // Two pies worth the most points there are, and a hoop.
    scores->Add("Pie", Type::Item, kMax, "RECEIPT_BEARS", StatType::CalorieIntake, 2);
    // The hoop's own counter already stands at the limit, so even adding a single one must leave
    // it there. Its 200 points likewise meet a total that is full.
    scores->Add("Hoop", Type::Other, 200, "RECEIPT_BOOST_HOOPS", StatType::HoopsCleared);
    ASSERT_TRUE(RunUntil("printer buttons"));
    Button("Map")->Press();
    ASSERT_TRUE(RunUntil("result form"));

    // Two pies make a column whose sum would be twice the largest int. The printed value has to be
    // limited as well, not only the grand total and the saved counters.
    EXPECT_NE(
        std::find(ui->printed.begin(), ui->printed.end(), fmt::format("column RECEIPT_BEARS x2 {}", kMax)),
        ui->printed.end());
    EXPECT_NE(std::find(ui->printed.begin(), ui->printed.end(),
                        fmt::format("column RECEIPT_TOTAL_SCORE x0 {}", kMax)),
              ui->printed.end());
    auto file = SaveDataStream::LoadPlayerSaveData();
    const StageSaveData* record = file->stageSaveDataList().GetStageSaveData("First");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->playCount(), kMax);
    EXPECT_EQ(record->score(), kMax);
    EXPECT_EQ(file->playingStat().playCount(), kMax);
    EXPECT_EQ(file->stageAdsCountTillNext(), kMin);
    const LocalStatDataList& saved = file->playingStat().statDataList();
    EXPECT_EQ(saved.Get(StatType::TotalEarnings)->value, kMax);
    EXPECT_EQ(saved.Get(StatType::CalorieIntake)->value, kMax);
    EXPECT_EQ(saved.Get(StatType::HoopsCleared)->value, kMax);
    EXPECT_EQ(waiting->GetStatData(StatType::CalorieIntake)->addValue, kMax);
}

// No button is pressed in this test, so it reaches its end only if the state does not wait for
// one. The rest is the ordinary way: the printer is hidden and the single photo leads to the
// confirmation form.
TEST_F(EndingStateTest, APrinterWithoutButtonsCountsAsTheMapButton) {
    Start(1, false);
    ASSERT_TRUE(RunUntil("result form"));
    EXPECT_TRUE(Has("printer hide"));
    EXPECT_TRUE(Has("confirmation form"));
    EXPECT_TRUE(harness.log().Contains("the printer has no buttons"));
}

// Combines three switches: no selected waypoint, the receipt upload turned off and a wig level
// above 0. The printer has no buttons either, so the ending runs through without a press.
TEST_F(EndingStateTest, ATouchedFaceAddsTwoSecondsAndNoWaypointOrUploadRecordsNothing) {
    Select("");
    Saved()->set_isEnableReceipt(false);
    Start(0, false);
    engine::ReadContext context("test");
    // Done after Start, because the instance has to exist first. The level is still early in its
    // ending then, long before the wait that depends on this value.
    engine::ReadFields(nlohmann::json{{"_wigLevel", 1}}, *Elite::instance(), context);
    ASSERT_TRUE(RunUntil("result form"));
    const auto& t = Stamp::real();
    // No level: the defaults (4 s to close, a 3 s curve), then 0.5 s, 0.5 s and the wig's 2 s.
    EXPECT_NEAR(t.at("sound Giant Chomp"), 7.0, 0.1);
    // Of the waits named above, one 0.5 s lies between the two sounds. From the swallow to the
    // printer there remain the other 0.5 s and the 2 s of the wig, so 2.5 s.
    EXPECT_NEAR(t.at("printer show") - t.at("sound Giant Swallow"), 2.5, 0.1);
    // A best of 0 is what a stage without an earlier score would print, so this is the line to
    // look for if the ending queued the best after all.
    EXPECT_EQ(std::count(ui->printed.begin(), ui->printed.end(), "column RECEIPT_BEST_SCORE x0 0"), 0)
        << "no best record without a waypoint";
    EXPECT_FALSE(std::filesystem::exists(sandbox->playerFile()));
    // Without a stage the run is still counted in memory, but no file is written, as the check
    // before this one shows.
    EXPECT_EQ(SaveDataStream::TryGetOrLoadPlayerSaveData()->playingStat().playCount(), 1);
    EXPECT_FALSE(Has("receipt prepare")) << "the upload is off";
    EXPECT_FALSE(harness.log().Contains("Upload receipt data"));
}

}  // namespace
}  // namespace morvella

namespace morvella {
namespace {

// The first stage of the game's own content, from the tap to the result form.
class EndingFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        testing::SelectFirstStage();
    }
    void TearDown() override { testing::EndStage(harness); }
    // Points the scene's reference `field` of `component` at `path` below `owner`.
    static void Repoint(engine::Component& component, engine::SceneObject* owner, const char* field,
                        const char* path) {
        // The owner is set as the current object so that a path such as "./RecordingPrinter" is
        // looked up among its children. The target therefore has to be created below the owner
        // before this is called.
        engine::ReadContext context("test");
        context.currentObject = owner;
        engine::ReadFields(nlohmann::json{{field, path}}, component, context);
        // Reading a reference only notes its path; this call turns it into the object. Without it
        // the component would keep what the scene had given it.
        context.ResolveDeferred();
    }

    // Uses the game's own assets with drawing turned off, as these tests play thousands of frames
    // and look at state, not at pictures.
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = 0}};
    testing::SaveSandbox sandbox;
};

// Plays the real stage with recording parts in place of the printer and the result form. The score
// depends on the run, so the expected values are computed from the store and the waypoint
// afterwards instead of being fixed numbers.
TEST_F(EndingFlowTest, AStageFromTheTapToTheResultForm) {
    auto data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    data->set_highestProgressID("S01");
    data->stageSaveDataList().AddStageSaveData("S01");
    // A best of 10 is low enough for the run to beat, yet it can be told apart from 0 on the
    // receipt, so the printed best is known to come from the save.
    data->stageSaveDataList().GetStageSaveData("S01")->set_score(10);
    // Finished once before, so no tutorial pauses this run.
    data->stageSaveDataList().GetStageSaveData("S01")->set_playCount(1);
    // The ending adds to counters that exist and creates none. They have to be set up here, or
    // there would be no earnings value to read on the next line.
    MVStatisticsHelper::InitilaizeSaveData(&data->playingStat().statDataList());
    const int earningsBefore = data->playingStat().statDataList().Get(StatType::TotalEarnings)->value;

    harness.Load("Main");
    harness.Step(1);
    // The receipt and the result form are recorded here; the scene holds the plain bases.
    engine::SceneObject* hud = engine::FindObject("HUD");
    auto* recorder =
        engine::SceneObject::Create("RecordingPrinter", &hud->transform())->AddComponent<RecordingPrinter>();
    // Done before the level is loaded, so the stage finds the recording printer from its first
    // frame. The check further down confirms that the reference really changed.
    Repoint(*MainSceneUI::instance(), hud, "_printer", "./RecordingPrinter");
    engine::SceneObject* forms = engine::FindObject("Forms");
    engine::SceneObject::Create("RecordingResult", &forms->transform())->AddComponent<RecordingResultForm>();
    Repoint(*MainSceneFormProvider::instance(), forms, "_stageResultForm", "./RecordingResult");
    ASSERT_EQ(MainSceneUI::instance()->printer(), recorder);
    harness.Load("Main_Level", engine::LoadSceneMode::Additive);
    harness.Step(1);
    GameMain* main = GameMain::instance();
    ASSERT_NE(main, nullptr);

    harness.Tap({270, 480});
    ASSERT_TRUE(harness.StepUntil([&] { return main->currentStateIs() == GameMain::StateIs::InAir; }, 30));
    // Coins taken on the way, one of them twice.
    CollectionItemStore::instance()->AddId("C_3");
    CollectionItemStore::instance()->AddId("C_1");
    CollectionItemStore::instance()->AddId("C_3");
    ASSERT_TRUE(
        harness.StepUntil([] { return !Journal().empty() && Journal().back() == "result form"; }, 60 * 150))
        << "state " << static_cast<int>(main->currentStateIs());

    BaseScoreStore* store = BaseScoreStore::instance();
    ASSERT_NE(store, nullptr);
    const int total = store->CalcTotalScore();
    ASSERT_GT(total, 10) << "the run scored";
    const std::vector<std::string>& printed = recorder->printed;
    ASSERT_GE(printed.size(), 8u);
    EXPECT_EQ(printed[0], "logo");
    const auto at = [&](const std::string& line) { return std::find(printed.begin(), printed.end(), line); };
    EXPECT_NE(at("text RECEIPT_CATEGORY_PEOPLE_CONNECTED"), printed.end())
        << "joined characters are a section";
    // Searched by its beginning only, because the count and the points after it depend on how the
    // run went.
    EXPECT_NE(std::find_if(printed.begin(), printed.end(),
                           [](const std::string& l) { return l.rfind("column RECEIPT_SUB_TOTAL", 0) == 0; }),
              printed.end());
    const auto bonus = at("animation Bonus 1");
    const auto totalLine = at(fmt::format("column RECEIPT_TOTAL_SCORE x0 {}", total));
    const auto best = at("column RECEIPT_BEST_SCORE x0 10");
    const auto newRecord = at("text RECEIPT_NEW_RECORD highlight");
    ASSERT_NE(totalLine, printed.end()) << "the printed total is the store's";
    ASSERT_NE(best, printed.end()) << "the best saved before the run";
    ASSERT_NE(newRecord, printed.end());
    // These are iterators into one vector, so comparing them compares places on the receipt. If
    // the bonus line were absent its iterator would be the end, and the first comparison would
    // fail.
    EXPECT_TRUE(bonus < totalLine && totalLine < best && best < newRecord);

    auto file = SaveDataStream::LoadPlayerSaveData();
    const StageSaveData* record = file->stageSaveDataList().GetStageSaveData("S01");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->playCount(), 2) << "the run before and this one";
    EXPECT_EQ(record->score(), total);
    EXPECT_TRUE(record->needUpdateScoreNofitication());
    // The waypoint is asked what this total is worth, so the test holds for any score the run
    // reaches, including one below the first threshold, where both the stars and the unlock flag
    // are expected to be off.
    const int stars =
        MVGameSettings::main()->waypointDataList()->GetWaypointData("S01")->GetScoreAchievedIndex(total);
    EXPECT_EQ(record->scoreAchievement().newNum(), stars);
    EXPECT_EQ(file->canUnlockNextStage(), stars > 0) << "S01 is the furthest stage";
    // The two handed in first, then the stage's coins the chain flew through, each once.
    ASSERT_GE(record->collection().Count(), 2);
    EXPECT_EQ(record->collection().collectionFlags()[0].id, "C_3");
    EXPECT_EQ(record->collection().collectionFlags()[1].id, "C_1");
    std::set<std::string> saved;
    for (const auto& flag : record->collection().collectionFlags()) {
        EXPECT_GE(Levels::CollectionItems::CollectionItemKey::FindKeyIndex(flag.id), 0) << flag.id;
        // Inserting an id that is already in the set reports false, which exposes a coin saved
        // twice, such as the one handed in twice above.
        EXPECT_TRUE(saved.insert(flag.id).second) << flag.id << " saved twice";
    }
    // One, while the stage's record says 2: the earlier run was entered only in that record, not
    // in the general statistics.
    EXPECT_EQ(file->playingStat().playCount(), 1);
    EXPECT_EQ(file->playingStat().statDataList().Get(StatType::TotalEarnings)->value, earningsBefore + total);
    const LocalStatData* connected = file->playingStat().statDataList().Get(StatType::PeopleConnected);
    ASSERT_NE(connected, nullptr);
    EXPECT_GT(connected->value, 0) << "the joins were counted";
}

}  // namespace
}  // namespace morvella

namespace morvella {
namespace {

// The middle of a rectangle is the average of two opposite corners: (10, 20) and (50, 60) give
// (30, 40). The mouse is sent there so that the photo button is hit by a real click and not called
// directly.
engine::Vector2 CentreOnScreen(engine::Component& element) {
    auto* rect = element.sceneObject()->GetComponent<engine::RectTransform>();
    engine::Vector2 corners[4];
    EXPECT_TRUE(rect && rect->GetScreenCorners(corners));
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

// The first stage on a record the stage card has just made: its tutorials closed as they come,
// three photos by the HUD button and a fourth refused, a tap on each item that comes into view,
// the coins the chain falls through. The receipt lists the items and the other points (hits,
// hoops), the share picker the three photos, the save the coins; the next run of the stage finds
// those coins gone.
TEST_F(EndingFlowTest, PhotosItemsAndCoinsOnTheReceiptAndTheCoinsGoneNextRun) {
    auto data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    data->stageSaveDataList().AddStageSaveData("S01");
    // No play so far is what makes the tutorials appear. The other flow test sets one play for the
    // opposite reason.
    ASSERT_EQ(data->stageSaveDataList().GetStageSaveData("S01")->playCount(), 0);

    harness.Load("Main");
    harness.Step(1);
    engine::SceneObject* hud = engine::FindObject("HUD");
    auto* recorder =
        engine::SceneObject::Create("RecordingPrinter", &hud->transform())->AddComponent<RecordingPrinter>();
    Repoint(*MainSceneUI::instance(), hud, "_printer", "./RecordingPrinter");
    engine::SceneObject* forms = engine::FindObject("Forms");
    engine::SceneObject::Create("RecordingResult", &forms->transform())->AddComponent<RecordingResultForm>();
    Repoint(*MainSceneFormProvider::instance(), forms, "_stageResultForm", "./RecordingResult");
    auto* select = engine::SceneObject::Create("RecordingSelect", &forms->transform())
                       ->AddComponent<RecordingSelectForm>();
    Repoint(*MainSceneFormProvider::instance(), forms, "_shareSelectForm", "./RecordingSelect");
    harness.Load("Main_Level", engine::LoadSceneMode::Additive);
    harness.Step(1);
    GameMain* main = GameMain::instance();
    ASSERT_NE(main, nullptr);
    // What the global scene holds.
    engine::SceneObject* global = engine::SceneObject::Create("ScreenShotter");
    auto* shotter = global->AddComponent<ScreenShotter>();
    // The same layer bit is used in both masks: what is left out of the main camera's picture is
    // exactly what the interface's part covers.
    shotter->set_mainCameraExcludeLayerMask(1u << 5);
    shotter->set_uiLayerMask(1u << 5);
    auto* menu = dynamic_cast<MainScenePhotoMenu*>(MainSceneUI::instance()->photoMenu());
    ASSERT_NE(menu, nullptr);
    GameScreenshot* photos = GameScreenshot::instance();
    ASSERT_NE(photos, nullptr);
    BaseScoreStore* store = BaseScoreStore::instance();
    ASSERT_NE(store, nullptr);
    std::vector<std::string> scored;
    // Gathers the names of the points as they are added, so the test can ask afterwards whether
    // one of the food items really scored.
    auto heard = store->GetObservableOnAdd().Subscribe(
        [&](const std::shared_ptr<const ScoreData>& added) { scored.push_back(added->scoreName); });
    int itemsGot = 0;
    auto itemHeard = MVRuntimeEvents::OnGetItem().AddListener([&](FallingItem*) { ++itemsGot; });
    engine::SceneObject* panels = engine::FindObject("HUD/Tutorials");
    ASSERT_NE(panels, nullptr);
    // A panel counts as showing when its "Root" child is active in the scene. The loop below reads
    // this together with the pause, since a pause without a visible panel has to be waited out.
    auto tutorialShowing = [&]() -> engine::Transform* {
        for (engine::Transform* panel : panels->transform().children()) {
            engine::Transform* root = panel->Find("Root");
            if (root && root->sceneObject()->activeInHierarchy()) return panel;
        }
        return nullptr;
    };
    ASSERT_TRUE(harness.StepUntil([&] { return main->isPaused(); }, 120)) << "the move tutorial first";
    bool tapped = false;
    int clicks = 0;
    int framesInAir = 0;
    std::set<const FallingItem*> tappedItems;
    // The condition doubles as the player: it is called for each frame and does at most one thing,
    // then returns false to let the game move on. Its branches are ordered by urgency: the end, a
    // tutorial, a pause, the first tap, a photo, an item.
    const bool ended = harness.StepUntil(
        [&] {
            if (!Journal().empty() && Journal().back() == "result form") return true;
            if (engine::Transform* panel = tutorialShowing(); panel && main->isPaused()) {
                harness.Step(30);  // the panel's way in
                engine::Transform* button = panel->Find("Root/Panel/Close");
                auto* close = button ? button->sceneObject()->GetComponent<engine::Button>() : nullptr;
                if (!close) return true;
                close->onClick().Invoke();
                return false;
            }
            // The game is stopped but there is no panel to close, so nothing may be tapped or
            // counted until it runs again.
            if (main->isPaused()) return false;
            if (!tapped) {
                harness.Tap({270, 480});
                tapped = true;
                return false;
            }
            if (main->currentStateIs() == GameMain::StateIs::InAir ||
                main->currentStateIs() == GameMain::StateIs::CitySky ||
                main->currentStateIs() == GameMain::StateIs::NearGround)
                ++framesInAir;
            // A photo every second of the fall, the fourth after the three are spent.
            if (framesInAir > 0 && framesInAir % 60 == 0 && clicks < 4 && !photos->isTaking()) {
                // The button is pressed, one frame passes and it is released, so the interface
                // sees both halves of the click. The count of clicks includes the refused one and
                // ends the attempts at four.
                const engine::Vector2 at = CentreOnScreen(*menu->photoButton());
                harness.MouseMove(at);
                harness.MouseButton(0, true, at);
                harness.Step(1);
                harness.MouseButton(0, false, at);
                ++clicks;
                return false;
            }
            const engine::Camera* camera = engine::Camera::main();
            if (!camera || framesInAir == 0) return false;
            // Skips items that are already taken, tapped before or too near the edge of the
            // screen. The remaining area runs from 40 to 500 across and from 100 to 860 up.
            for (const auto* item : engine::FindObjectsOfType<FallingItem>()) {
                const engine::Vector3 p = camera->WorldToScreenPoint(item->transform().position());
                if (item->isGotten() || tappedItems.contains(item) || p.x < 40 || p.x > 500 || p.y < 100 ||
                    p.y > 860)
                    continue;
                // Each item gets one tap; without this note an item that was missed would be
                // tapped again and again and hold up the others. The stored pointers are only
                // compared, so it does not matter if an item is destroyed later.
                tappedItems.insert(item);
                harness.Tap({p.x, p.y}, 2);
                return false;
            }
            return false;
        },
        60 * 200);
    // Removed before the assertion that can leave the test. The event outlives this function, and
    // the listener refers to a local counter.
    MVRuntimeEvents::OnGetItem().RemoveListener(itemHeard);
    ASSERT_TRUE(ended) << "state " << static_cast<int>(main->currentStateIs()) << ", paused "
                       << main->isPaused() << ", last " << (Journal().empty() ? "" : Journal().back());

    EXPECT_EQ(clicks, 4);
    EXPECT_EQ(photos->screenshots().size(), 3u) << "the fourth photo is refused";
    EXPECT_EQ(photos->remainingCount(), 0);
    EXPECT_EQ(select->given, photos->screenshots()) << "the three photos offered to share";
    EXPECT_GE(itemsGot, 1);
    const auto has = [&](std::string_view prefix) {
        return std::any_of(scored.begin(), scored.end(),
                           [&](const std::string& s) { return s.starts_with(prefix); });
    };
    const std::vector<std::string>& printed = recorder->printed;
    for (const Type type : {Type::Item, Type::Other}) {
        const std::vector<BaseScoreStore::ScoreColumn> earnings = store->GetEarningList(type);
        EXPECT_FALSE(earnings.empty()) << static_cast<int>(type);
        // Rebuilds each line exactly as RecordingPrinter::PrintColumn spells it, so the two
        // formats have to be changed together. A kind that scored but was not printed fails with
        // its line in the message.
        for (const auto& line : earnings) {
            const std::string column = fmt::format("column {} x{} {}", Name(line.column->localizationKey),
                                                   line.count, line.CalcTotalScore());
            EXPECT_NE(std::find(printed.begin(), printed.end(), column), printed.end()) << column;
        }
    }
    EXPECT_TRUE(has("MeatPie") || has("Sausage") || has("Spam")) << "an item on the receipt";

    auto file = SaveDataStream::LoadPlayerSaveData();
    const StageSaveData* record = file->stageSaveDataList().GetStageSaveData("S01");
    ASSERT_NE(record, nullptr);
    std::set<std::string> taken;
    for (const auto& flag : record->collection().collectionFlags()) taken.insert(flag.id);
    ASSERT_FALSE(taken.empty()) << "coins taken on the way";
    testing::EndStage(harness);

    // The second run: each coin already taken is gone at its first frame, the others stay.
    Journal().clear();
    harness.Load("Main");
    harness.Step(1);
    harness.Load("Main_Level", engine::LoadSceneMode::Additive);
    harness.Step(1);
    // The earlier pointer belonged to the first run's scene, so it is fetched again before use.
    // The recording forms are not put back in, because this run stops at the mouth, before the
    // receipt.
    main = GameMain::instance();
    ASSERT_NE(main, nullptr);
    harness.Tap({270, 480});
    std::set<std::string> stayed;
    bool paused = false;
    const bool endedAgain = harness.StepUntil(
        [&] {
            // Remembers a pause at any frame, not just at the last one, so even a tutorial that
            // came and went would be noticed.
            paused |= main->isPaused();
            // A coin that has asked to be destroyed may still be found in its last frame, so it
            // counts as gone. Keys are gathered over the whole run, since a coin already taken
            // must not turn up later either.
            for (const auto* coin : engine::FindObjectsOfType<CollectionItem>())
                if (!coin->sceneObject()->IsDestroyRequested()) stayed.insert(coin->key());
            return main->currentStateIs() == GameMain::StateIs::IntoTheMouth;
        },
        60 * 150);
    ASSERT_TRUE(endedAgain);
    EXPECT_FALSE(paused) << "a finished stage shows no tutorial";
    for (const std::string& key : taken) EXPECT_FALSE(stayed.contains(key)) << key << " came back";
    // The two sets have no key in common after the check above, so their sum is the number of
    // different coins seen in both runs, which may be 10 at most.
    EXPECT_LT(taken.size() + stayed.size(), 11u);
    EXPECT_FALSE(stayed.empty()) << "the coins not taken are still there";
}

}  // namespace
}  // namespace morvella
