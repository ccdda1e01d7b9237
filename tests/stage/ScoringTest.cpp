// The score ledger (counts, lines, order, totals, statistics, the add stream), the hoop
// combo, the thrower and the score effects.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/settings/MVGameSettings.h"
#include "engine/core/Time.h"
#include "engine/render/Render.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/scoring/HoopComboScore.h"
#include "stage/scoring/ParticleSystemPoolDictionary.h"
#include "stage/scoring/ScoreEffectEmitter.h"
#include "stage/scoring/ScoreStore.h"
#include "stage/scoring/ScoreThrower.h"
#include "stage/scoring/UIScorePopupEffectPool.h"
#include "support/Harness.h"
#include "ui/BaseMainSceneComboUI.h"

namespace morvella {

// Writes every combo shown as (level, count, score).
class ComboDisplaySpy : public BaseMainSceneComboUI {
public:
    // Keeps the numbers instead of drawing them. Tests read them back in call order, the third
    // value being the running total of the combo and not the score of one pass.
    void ShowComboEffect(int level, int count, int score) override {
        shown.emplace_back(level, count, score);
    }
    std::vector<std::tuple<int, int, int>> shown;
};
// Registered by type so that the scene loaded from the assets can contain it; Display() finds it
// there on HUD/Combo.
MV_REGISTER_COMPONENT(ComboDisplaySpy);

namespace {

using engine::FindObject;
using Type = ScoreData::ScoreType;

class ScoringTest : public ::testing::Test {
protected:
    // The settings are in place before the scene loads, so its objects find them when they wake. A
    // store of another type gives null and stops the test before its body runs.
    void SetUp() override {
        MVGameSettings::set_main(engine::Assets::Get<MVGameSettings>("settings/score/Settings"));
        harness.Load("Scoring");
        store = dynamic_cast<ScoreStore*>(BaseScoreStore::instance());
        ASSERT_NE(store, nullptr);
    }
    // Both values are global. One test halves the time scale, and without the reset the tests
    // after it would run at half speed.
    void TearDown() override {
        MVGameSettings::set_main(nullptr);
        engine::Time::set_timeScale(1);
    }
    // One name for each occurrence in the order added, repeats included; Lines() below gives the
    // grouped form.
    std::vector<std::string> Ledger() const {
        std::vector<std::string> out;
        for (const auto& data : store->earningList()) out.push_back(data->scoreName);
        return out;
    }
    static std::vector<std::pair<std::string, int>> Lines(std::vector<BaseScoreStore::ScoreColumn> columns) {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& c : columns) out.emplace_back(c.column->scoreName, c.count);
        return out;
    }
    ComboDisplaySpy* Display() const { return FindObject("HUD/Combo")->GetComponent<ComboDisplaySpy>(); }
    // The entries go in before the step, because the component caches its score table during that
    // first frame. Entries set later would miss the caching, so the combo is handed back only
    // after the frame has run.
    HoopComboScore* Combo(std::vector<HoopComboScore::ComboScoreEntry> entries) {
        auto* combo = engine::SceneObject::Create("Hoops")->AddComponent<HoopComboScore>();
        combo->comboScores() = std::move(entries);
        harness.Step(1);
        return combo;
    }
    // Pools keep hidden objects in their list for reuse, so the list's size would count effects
    // that have already ended. Empty references are skipped.
    template <class T>
    static int ActiveCount(const std::vector<engine::Ref<T>>& objects) {
        int n = 0;
        for (const auto& o : objects)
            if (o && o->sceneObject()->activeSelf()) ++n;
        return n;
    }
    // The pool is a child of Effects named after the burst size. Nothing in the chain is checked,
    // so a misspelt name crashes and does not return zero.
    int Bursts(const char* pool) const {
        return ActiveCount(FindObject("Effects")
                               ->transform()
                               .Find(pool)
                               ->sceneObject()
                               ->GetComponent<Common::ObjectPool::ParticleSystemObjectPool>()
                               ->objectList());
    }
    UIScorePopupEffectPool* Popups() const {
        return FindObject("Popups")->GetComponent<UIScorePopupEffectPool>();
    }

    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/stage"}};
    ScoreStore* store = nullptr;
};

TEST_F(ScoringTest, AnEmptyLedgerHasNoSectionsNoLinesAndNoTotal) {
    for (Type type : {Type::Attach, Type::Eaten, Type::Item, Type::Other}) {
        // The count is -1 for a section that does not exist, which is different from an existing
        // section with zero entries.
        EXPECT_EQ(store->GetTypeCount(type), -1);
        EXPECT_TRUE(store->GetEarningList(type).empty());
    }
    EXPECT_EQ(store->CalcTotalScore(), 0);
    EXPECT_TRUE(store->GetStatTypeDictionary().empty());
    // An unknown key is ignored without an error and must not create a section either, hence the
    // second count of -1 below.
    store->AddScore("Unknown");
    store->AddScore("NotAScore");
    EXPECT_TRUE(store->earningList().empty()) << "keys the dictionary lacks add nothing";
    EXPECT_EQ(store->GetTypeCount(Type::Item), -1);
}

TEST_F(ScoringTest, EachOccurrenceCountsAndLinesKeepTheirFirstOccurrence) {
    for (const char* key : {"B", "A", "C", "A", "A", "Farmer Attach"}) store->AddScore(key);
    // Sections count occurrences, not kinds: one B and three A make 4. C falls under Other and
    // "Farmer Attach" under Attach.
    EXPECT_EQ(store->GetTypeCount(Type::Item), 4);
    EXPECT_EQ(store->GetTypeCount(Type::Other), 1);
    EXPECT_EQ(store->GetTypeCount(Type::Attach), 1);
    EXPECT_EQ(store->GetTypeCount(Type::Eaten), -1);
    auto items = store->GetEarningList(Type::Item);
    EXPECT_EQ(Lines(items), (std::vector<std::pair<std::string, int>>{{"B", 1}, {"A", 3}}))
        << "in the order each kind first occurred, not the dictionary's";
    EXPECT_EQ(items[1].CalcTotalScore(), 30);
    // B is worth 20, three A are worth 30, C costs 5 and the attached farmer gives 50, so the
    // total is 95. A score may be negative and is subtracted as it stands.
    EXPECT_EQ(store->CalcTotalScore(), 20 + 30 - 5 + 50);

    // Queries after more adds see them: the sections follow the ledger.
    store->AddScore("B");
    EXPECT_EQ(store->GetTypeCount(Type::Item), 5);
    // The new B raises the count of the existing first line and does not open another one at the
    // end.
    EXPECT_EQ(Lines(store->GetEarningList(Type::Item)),
              (std::vector<std::pair<std::string, int>>{{"B", 2}, {"A", 3}}));

    auto byStat = store->GetStatTypeDictionary();
    ASSERT_EQ(byStat.size(), 3u);
    EXPECT_EQ(byStat[0].first, StatType::CalorieIntake);
    // Five entries are two B and three A. The statistics hold each occurrence separately, where
    // the earning list has one line per kind.
    EXPECT_EQ(byStat[0].second.size(), 5u);
    EXPECT_EQ(byStat[1].first, StatType::None);
    EXPECT_EQ(byStat[2].first, StatType::PeopleConnected);

    store->Clear();
    EXPECT_EQ(store->GetTypeCount(Type::Item), -1);
    EXPECT_EQ(store->CalcTotalScore(), 0);
}

TEST_F(ScoringTest, TheAddStreamHearsEachAddAtOnce) {
    std::vector<std::string> heard;
    // The callback runs inside AddScore, so the list can be checked right after the call with no
    // frame stepped between.
    auto subscription = store->GetObservableOnAdd().Subscribe(
        [&](const std::shared_ptr<const ScoreData>& data) { heard.push_back(data->scoreName); });
    store->AddScore("A");
    EXPECT_EQ(heard, (std::vector<std::string>{"A"})) << "before AddScore returns";
    // The key is not in the dictionary, so listeners hear nothing: the stream reports scores
    // added, not attempts.
    store->AddScore("Unknown");
    store->AddScore("A");
    EXPECT_EQ(heard, (std::vector<std::string>{"A", "A"}));
    // The ids are made from the name and a suffix, " Attach" or " Eaten", and the first matches a
    // key used in the ledger test above.
    EXPECT_EQ(store->ConvertConnectedId("Farmer"), "Farmer Attach");
    EXPECT_EQ(store->ConvertDevouredId("Farmer"), "Farmer Eaten");
}

// Each entry holds a score key, the number of passes it lasts and the interval in seconds. The
// thresholds add up: 3, then 3 + 2 = 5, then 5 + 5 = 10.
TEST_F(ScoringTest, ComboEntriesClimbByTheirCountsAndTheLastOneStays) {
    HoopComboScore* combo = Combo({{"k0", 3, 5}, {"k1", 2, 5}, {"k2", 5, 5}});
    std::vector<int> thresholds;
    for (int pass = 0; pass < 12; ++pass) {
        combo->Increment(nullptr);
        thresholds.push_back(combo->nextScoreComboCount());
    }
    // The pass that reaches a threshold already scores with the next entry. Pass 3 therefore gives
    // k1 and not a third k0, and pass 5 gives k2. Pass 10 reaches the last threshold, but no entry
    // follows, so k2 and the threshold of 10 stay.
    EXPECT_EQ(Ledger(), (std::vector<std::string>{"k0", "k0", "k1", "k1", "k2", "k2", "k2", "k2", "k2", "k2",
                                                  "k2", "k2"}));
    EXPECT_EQ(thresholds, (std::vector<int>{3, 3, 5, 5, 10, 10, 10, 10, 10, 10, 10, 10}));
    ASSERT_EQ(Display()->shown.size(), 12u);
    EXPECT_EQ(Display()->shown[0], std::make_tuple(0, 1, 100));
    // The keys are worth 100, 200 and 300. After pass 3 the total is 100 + 100 + 200 = 400, and
    // after pass 5 it is 900.
    EXPECT_EQ(Display()->shown[2], std::make_tuple(1, 3, 400));
    EXPECT_EQ(Display()->shown[4], std::make_tuple(2, 5, 900));
}

TEST_F(ScoringTest, OneEntryScoresEveryPassAndNoEntriesScoreNothing) {
    HoopComboScore* one = Combo({{"k1", 2, 5}});
    for (int pass = 0; pass < 4; ++pass) one->Increment(nullptr);
    EXPECT_EQ(Ledger(), (std::vector<std::string>{"k1", "k1", "k1", "k1"}));

    HoopComboScore* none = Combo({});
    // The first combo wrote to the same display, so its records are dropped before the empty one
    // is tried. The ledger is not cleared, which is why its size is still expected to be 4.
    Display()->shown.clear();
    for (int pass = 0; pass < 3; ++pass) none->Increment(nullptr);
    EXPECT_EQ(none->comboCount(), 3) << "passes still count";
    EXPECT_EQ(Ledger().size(), 4u);
    EXPECT_TRUE(Display()->shown.empty());
}

TEST_F(ScoringTest, TheComboStartsAgainWhenItsIntervalRunsOut) {
    HoopComboScore* combo = Combo({{"k0", 2, 0.5f}, {"k1", 5, 0.5f}});
    combo->Increment(nullptr);
    combo->Increment(nullptr);
    // The second pass reaches the count of 2 and moves on to the second entry, so the reset below
    // has an index to bring back as well as a count.
    EXPECT_EQ(combo->comboScoreIndex(), 1);
    harness.Step(20);  // 1/3 s: still running
    EXPECT_EQ(combo->comboCount(), 2);
    // 20 + 12 = 32 frames are about 0.53 s since the last pass, just over the interval.
    harness.Step(12);  // past 0.5 s
    EXPECT_EQ(combo->comboCount(), 0);
    EXPECT_EQ(combo->comboScoreIndex(), 0);
    EXPECT_EQ(combo->totalScore(), 0);
    EXPECT_EQ(combo->nextScoreComboCount(), 2);
    combo->Increment(nullptr);
    combo->Increment(nullptr);
    // The ledger keeps the scores of the ended combo. Running out of time resets the combo's own
    // count, index and total, not what was earned.
    EXPECT_EQ(Ledger(), (std::vector<std::string>{"k0", "k1", "k0", "k1"}))
        << "a new combo begins at the first entry";
}

TEST_F(ScoringTest, AComboEntryWithAMissingKeyCountsButScoresNothing) {
    // The thresholds are 2, 4 and 5, so a missing key takes up its passes like any other entry and
    // does not shorten the climb to k2.
    HoopComboScore* combo = Combo({{"k0", 2, 5}, {"Missing", 2, 5}, {"k2", 1, 5}});
    EXPECT_EQ(harness.log().Count("'Missing'"), 1) << "named once, when the table is cached";
    for (int pass = 0; pass < 4; ++pass) combo->Increment(nullptr);
    EXPECT_EQ(Ledger(), (std::vector<std::string>{"k0", "k2"})) << "passes 2 and 3 reach the missing entry";
    EXPECT_EQ(combo->comboScoreIndex(), 2);
    ASSERT_EQ(Display()->shown.size(), 4u);
    EXPECT_EQ(Display()->shown[1], std::make_tuple(1, 2, 100)) << "the total shown does not change";
    EXPECT_EQ(Display()->shown[2], std::make_tuple(1, 3, 100));
    // Pass 4 adds 300 for k2 to the 100 from the first pass. The level shown still advanced
    // through the missing entry.
    EXPECT_EQ(Display()->shown[3], std::make_tuple(2, 4, 400));
    EXPECT_EQ(harness.log().Count("'Missing'"), 1);
}

TEST_F(ScoringTest, AThrowerWithOnlyFirstScoresOnce) {
    for (bool onlyFirst : {true, false}) {
        SCOPED_TRACE(onlyFirst ? "only first" : "every hit");
        // Both rows write to the same store, so the second would otherwise start from the first
        // row's count.
        store->Clear();
        auto* thrower = engine::SceneObject::Create("Car")->AddComponent<ScoreThrower>();
        thrower->scoreID = "Thrown";
        thrower->onlyFirst = onlyFirst;
        for (int hit = 0; hit < 3; ++hit) thrower->Throw();
        EXPECT_EQ(store->GetTypeCount(Type::Other), onlyFirst ? 1 : 3);
        // Throws refused after the first are not counted either, so this number is of scores given
        // and not of hits.
        EXPECT_EQ(thrower->throwingCount, onlyFirst ? 1 : 3);
    }
}

TEST_F(ScoringTest, EffectsFollowTheScoresParticleAndPopupKinds) {
    ScoreEffectEmitter* emitter = ScoreEffectEmitter::instance();
    ASSERT_NE(emitter, nullptr);
    // This score has a particle kind but no popup kind, and the next one the reverse, so each half
    // of the emitter is seen working without the other.
    emitter->Emit("NoPopup", {1, 2, 0});
    EXPECT_EQ(Bursts("Medium"), 1);
    EXPECT_EQ(ActiveCount(Popups()->objectList()), 0) << "no number for a popup of None";

    emitter->Emit("NoParticles", {3, 4, 0});
    // The one burst counted is still the Medium one from before; a second would make the sum 2.
    EXPECT_EQ(Bursts("Small") + Bursts("Medium") + Bursts("Large"), 1) << "no burst for particles of None";
    ASSERT_EQ(ActiveCount(Popups()->objectList()), 1);
    UIScorePopupEffect* popup = Popups()->objectList()[0].get();
    EXPECT_EQ(FindObject("Popups")
                  ->transform()
                  .Find("Popup")
                  ->Find("Label")
                  ->sceneObject()
                  ->GetComponent<engine::Text>()
                  ->text(),
              "6");
    // The animator receives the popup kind as the integer value of the enum, so reordering that
    // enum would select a different animation.
    EXPECT_EQ(popup->sceneObject()->GetComponent<engine::Animator>()->GetInteger("Combo"),
              static_cast<int>(PopupEffectType::Large));

    emitter->Emit("A", {5, 6, 0});
    EXPECT_EQ(Bursts("Small"), 1);
    auto* burst = FindObject("Effects")
                      ->transform()
                      .Find("Small")
                      ->sceneObject()
                      ->GetComponent<Common::ObjectPool::ParticleSystemObjectPool>()
                      ->objectList()[0]
                      .get();
    EXPECT_EQ(burst->transform().position(), engine::Vector3(5, 6, 0));
    // The first popup is still showing, so a second one has to be taken from the pool and the
    // first is not reused while active.
    EXPECT_EQ(ActiveCount(Popups()->objectList()), 2);
    emitter->Emit("Unknown", {0, 0, 0});
    EXPECT_EQ(ActiveCount(Popups()->objectList()), 2);

    // The numbers hide after 1 s of game time: 2 s of frames at half speed.
    engine::Time::set_timeScale(0.5f);
    // 90 frames are 1.5 s of real time but 0.75 s of game time, so both numbers remain. The 35
    // further frames bring it to about 1.04 s and both are gone. A timer on real time would
    // already have failed the first check.
    harness.Step(90);
    EXPECT_EQ(ActiveCount(Popups()->objectList()), 2);
    harness.Step(35);
    EXPECT_EQ(ActiveCount(Popups()->objectList()), 0);
}

// The tests above call the emitter directly; here the thrower and the combo have to reach it by
// themselves, passing on a place to show the effect.
TEST_F(ScoringTest, ThrowerAndComboShowTheirScoresEffects) {
    auto* thrower = engine::SceneObject::Create("Car")->AddComponent<ScoreThrower>();
    thrower->scoreID = "A";
    thrower->transform().set_position({7, 8, 0});
    thrower->Throw();
    EXPECT_EQ(Bursts("Small"), 1);
    HoopComboScore* combo = Combo({{"k2", 1, 5}});
    engine::SceneObject* hoop = engine::SceneObject::Create("Hoop");
    combo->Increment(&hoop->transform());
    EXPECT_EQ(Bursts("Large"), 1);
    // A null transform suppresses the effect but not the score: the count of 2 below is the two
    // passes with k2, while the thrower's A belongs to Item.
    combo->Increment(nullptr);
    EXPECT_EQ(Bursts("Large"), 1) << "no effect without a transform";
    EXPECT_EQ(store->GetTypeCount(Type::Other), 2);
}

}  // namespace
}  // namespace morvella
