/*
 * Checks the lookup rules of the asset containers and the control-point rules of the spline. The
 * first test reads a table stored among the test assets, while the others fill their containers in
 * code. Each test gets its own harness, which is set up before any asset is loaded or scene object
 * created.
 */
#include <gtest/gtest.h>

#include "core/containers/DictionaryObject.h"
#include "core/containers/ObjectDictionary.h"
#include "core/containers/ReorderableObjectList.h"
#include "core/curves/BezierSpline.h"
#include "engine/scene/Template.h"
#include "support/Harness.h"
#include "support/Spy.h"

namespace morvella {
namespace {

using morvella::testing::TestSettings;

class ContainerTest : public ::testing::Test {
protected:
    morvella::testing::Harness harness;
};

TEST_F(ContainerTest, FirstMatchWinsAndEmptyKeysAreSpecial) {
    auto table = engine::Assets::Get<DictionaryObject>("containers/Table");
    ASSERT_NE(table, nullptr);
    const ReorderableObjectDictionary& dict = table->Dict();
    // The count covers all entries, including the second "k" and the one with an empty key.
    // `GetAllKeys` leaves the empty key out but keeps the duplicate, hence four names from five
    // entries.
    EXPECT_EQ(dict.Count(), 5);
    EXPECT_EQ(dict.GetIdxFromKey("k"), 0);
    EXPECT_EQ(dict.Get<TestSettings>("k")->title, "from file");
    EXPECT_FALSE(dict.ContainsKey(""));
    EXPECT_EQ(dict.Get<TestSettings>("")->title, "other") << "Get still finds an empty key";
    EXPECT_FALSE(dict.ContainsKey("K")) << "case-sensitive";
    EXPECT_EQ(dict.GetAllKeys(), (std::vector<std::string>{"k", "k", "pair", "none"}));
    // The key replaces "{0}" in the pattern, so the third key, "pair", becomes "SE/pair".
    EXPECT_EQ(dict.GetAllKeys("SE/{0}")[2], "SE/pair");
    EXPECT_NE(dict.Get<engine::Template>("pair"), nullptr);
    EXPECT_EQ(dict.Get<TestSettings>("pair"), nullptr) << "another type reads as null";
    EXPECT_EQ(dict.Get<TestSettings>("none"), nullptr);
    EXPECT_EQ(dict.GetAt(-1), nullptr);
    EXPECT_EQ(dict.GetAt(dict.Count()), nullptr);
}

TEST_F(ContainerTest, ListsSkipNullsAndOtherTypesAndEmptyDrawsDrawNothing) {
    ReorderableObjectList list;
    // Two of the four paths lead to `TestSettings`; the empty path and the template must drop out
    // of `GetAll`. `FindFirstIdx` sees the raw items instead: index 0 fails `i > 0`, index 1 is
    // null, so the answer is 2.
    for (const char* path : {"settings/Test", "", "templates/TypedPair", "containers/Other"}) {
        ReorderableObjectList::Item item;
        item.value = engine::AssetRef(path);
        list.items.push_back(item);
    }
    auto all = list.GetAll<TestSettings>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->title, "from file");
    EXPECT_EQ(all[1]->title, "other");
    EXPECT_EQ(list.FindFirstIdx([](int i, const ObjectValue& v) { return i > 0 && !v.IsNull(); }), 2);

    ReorderableObjectList empty;
    // Seeding first gives a known state to compare. An empty list must return before drawing, or
    // it would shift the sequence for every other user of the shared generator.
    engine::Random::InitState(99);
    engine::Random::State before = engine::Random::state();
    EXPECT_EQ(empty.GetRandom(), nullptr);
    EXPECT_EQ(engine::Random::state(), before);
    list.GetRandom();
    EXPECT_NE(engine::Random::state(), before) << "a pick is one draw of the shared generator";
}

TEST_F(ContainerTest, OlderDictionaryRemovesKeyAndValueTogether) {
    ObjectDictionary dict;
    // Each key doubles as its asset path. After "b" is removed, "c" must still give path "c",
    // which fails if only the keys move up a place.
    for (const char* key : {"a", "b", "c"})
        EXPECT_TRUE(dict.Add(key, ObjectValue{engine::AssetRef(key), {}}));
    EXPECT_FALSE(dict.Add("a", {}));
    EXPECT_TRUE(dict.Remove("b"));
    EXPECT_FALSE(dict.Remove("b"));
    EXPECT_EQ(dict.keys, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(dict.Get("c")->value.path(), "c");
}

TEST_F(ContainerTest, SplinePointsModesAndLoop) {
    auto* spline = engine::SceneObject::Create("route")->AddComponent<BezierSpline>();
    spline->transform().set_position({10, 0, 0});
    spline->Reset();
    spline->AddCurve();
    // A curve has four control points and an added one shares the last, so two curves have 4 + 3 =
    // 7.
    ASSERT_EQ(spline->controlPointCount(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(spline->GetControlPoint(i), (engine::Vector3{float(i + 1), 0, 0}));
    // `GetControlPoint` answers in local space and `GetPoint` adds the object's x of 10: the end
    // is 7 + 10 = 17. Parameters outside 0 to 1 are clamped, so 5 gives the end and -2 the start,
    // 11.
    EXPECT_EQ(spline->GetPoint(1), (engine::Vector3{17, 0, 0})) << "world space";
    EXPECT_EQ(spline->GetPoint(5), (engine::Vector3{17, 0, 0}));
    EXPECT_EQ(spline->GetPoint(-2), (engine::Vector3{11, 0, 0}));

    // Point 3 is the joint of the two curves, with points 2 and 4 as its handles. The joint lies
    // at (4, 0, 0), so moving handle 2 to (3, 1, 0), an offset of (-1, 1), puts handle 4 at (5,
    // -1, 0).
    spline->SetControlPointMode(3, BezierControlPointMode::Mirrored);
    spline->SetControlPoint(2, {3, 1, 0});
    EXPECT_EQ(spline->GetControlPoint(4), (engine::Vector3{5, -1, 0})) << "the other handle mirrors";

    // In a loop the first and last control points are the same place, so setting point 0 must
    // carry point 6 with it.
    spline->set_loop(true);
    spline->SetControlPoint(0, {0, 2, 0});
    EXPECT_EQ(spline->GetControlPoint(6), (engine::Vector3{0, 2, 0}));
}

}  // namespace
}  // namespace morvella
