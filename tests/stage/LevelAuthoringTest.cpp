// Level authoring: formation helpers, building a group from a formation and fitting its box,
// sections filled on a grid and cleared, the older generator and group, the kind names, the
// direct unit placement and the older settings assets.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "stage/levels/DefaultLevelAssetsProvider.h"
#include "stage/levels/DefaultLevelCore.h"
#include "stage/levels/DefaultReplacementUnit.h"
#include "stage/levels/DefaultReplacementUnitGroup.h"
#include "stage/levels/ReplacementSettingsTable.h"
#include "stage/levels/authoring/ActivatedGroups.h"
#include "stage/levels/authoring/FormationHelper.h"
#include "stage/levels/authoring/FormationSettings.h"
#include "stage/levels/authoring/LevelDefine.h"
#include "stage/levels/authoring/LevelSettingsObjects.h"
#include "stage/levels/authoring/MVLevelUtility.h"
#include "stage/levels/authoring/SectionGenerator.h"
#include "stage/levels/authoring/SectionSettings.h"
#include "stage/levels/authoring/Sections.h"
#include "stage/levels/authoring/UnitReplacer.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using engine::Rect;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

// Only the position and the two indices are set; the other fields, such as the rotation, keep the
// record's own defaults. Most cases care about placement alone, so both indices default to 0.
FormationUnitData Record(Vector3 p, int typeIdx = 0, int idx = 0) {
    FormationUnitData d;
    d.localPosition = p;
    d.typeIdx.idx = typeIdx;
    d.idx.idx = idx;
    return d;
}

// Wraps the records in a formation object. The offset is what CreateGroup subtracts from each
// record, so leaving it out places units exactly at their recorded positions.
std::shared_ptr<DefaultFormationSettingsObject> Formation(std::vector<FormationUnitData> records,
                                                          Vector3 offset = {}) {
    auto f = std::make_shared<DefaultFormationSettingsObject>();
    f->unitDatas = std::move(records);
    f->offsetFromGravity = offset;
    return f;
}

// Each test gets a fresh fixture, so objects created in one test are not carried in the fixture to
// the next. The harness is a member and is therefore built before SetUp runs, which lets SetUp
// name a layer on top of it.
class LevelAuthoringTest : public ::testing::Test {
protected:
    // The group test compares the new group's layer with the one found under this name, so the
    // name has to be registered before a group is built.
    void SetUp() override { engine::Layers::SetName(11, "Activated"); }

    // Makes a unit under the given parent, or a root object when the parent is null. The placement
    // is written before the component is added, so the unit is already in position when it is
    // attached.
    DefaultReplacementUnit* Unit(const char* name, Vector3 local, engine::Transform* parent = nullptr) {
        SceneObject* o = parent ? SceneObject::Create(name, parent) : SceneObject::Create(name);
        o->transform().set_localPosition(local);
        return o->AddComponent<DefaultReplacementUnit>();
    }

    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/stage"}};
};

// Counts its refreshes and activations.
class CountingUnit : public BaseReplacementUnit {
public:
    // Neither override calls the base, so the counters are the only effect of these two calls and
    // a test can read exactly how often each was made.
    void Activate() override { ++activations; }
    void UpdateReplacementSettings() override { ++refreshes; }
    int activations = 0;
    int refreshes = 0;
};

TEST_F(LevelAuthoringTest, FormationHelpersMeasureAndMoveTheRecords) {
    // The rect and the gravity are separate measures: the rect is the extent of the points, the
    // gravity their mean. The empty case pins both to zero values, so averaging no records must
    // not divide by zero.
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        Rect rect;
        Vector3 gravity;
    };
    // The last row tells the mean from the middle of the rect. Its x values 0, -2 and 3 average to
    // 1/3, while the rect from -2 to 3 has its middle at 0.5. Its first point is neither the
    // lowest nor the highest, so both bounds must move away from the starting value.
    const Case cases[] = {
        {"none", {}, Rect{}, Vector3{}},
        {"one", {{2, 3, 0}}, Rect::MinMax(2, 3, 2, 3), {2, 3, 0}},
        {"two apart", {{5, -3, 0}, {-1, 4, 0}}, Rect::MinMax(-1, -3, 5, 4), {2, 0.5f, 0}},
        {"min then max",
         {{0, 0, 0}, {-2, -2, 0}, {3, 1, 0}},
         Rect::MinMax(-2, -2, 3, 1),
         {1.0f / 3, -1.0f / 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FormationUnitData> records;
        for (Vector3 p : c.points) records.push_back(Record(p));
        EXPECT_EQ(FormationUnitData::Helper::CalculateRect(records), c.rect);
        // Only x and y of the gravity are compared, with a small tolerance because a third has no
        // exact float value.
        const Vector3 g = FormationUnitData::Helper::CalcGravity(records);
        EXPECT_NEAR(g.x, c.gravity.x, 1e-5f);
        EXPECT_NEAR(g.y, c.gravity.y, 1e-5f);
    }

    std::vector<FormationUnitData> records{Record({5, -3, 0}), Record({-1, 4, 2})};
    // The vector is subtracted, not added, on all three axes: (5, -3, 0) less (1, 1, 1) is (4, -4,
    // -1). Passing a formation's gravity would therefore centre its records on the origin.
    FormationUnitData::Helper::TranslateLocal(records, {1, 1, 1});
    EXPECT_EQ(records[0].localPosition, Vector3(4, -4, -1));
    EXPECT_EQ(records[1].localPosition, Vector3(-2, 3, 1));
}

TEST_F(LevelAuthoringTest, UnitHelpersCopyRefreshedRecordsAndFindTheOneParent) {
    SceneObject* groupA = SceneObject::Create("A");
    SceneObject* groupB = SceneObject::Create("B");
    DefaultReplacementUnit* a1 = Unit("A1", {1, 0, 0}, &groupA->transform());
    DefaultReplacementUnit* a2 = Unit("A2", {0, 2, 0}, &groupA->transform());
    DefaultReplacementUnit* b1 = Unit("B1", {3, 3, 0}, &groupB->transform());
    DefaultReplacementUnit* loose = Unit("Loose", {0, 0, 0});
    // The record is given a stale position of (9, 9, 0) on purpose, then the transform is moved
    // and turned. The refresh must take position and rotation from the transform but keep the type
    // index 2, which the transform knows nothing about.
    a1->SetUnitData(Record({9, 9, 0}, 2, 4));
    a1->transform().set_localPosition({1, 5, 0});
    a1->transform().set_localRotation(30);

    std::vector<BaseReplacementUnit*> units{a1, a2};
    std::vector<FormationUnitData> datas = BaseReplacementUnit::Helper::GetUnitDatas(units);
    ASSERT_EQ(datas.size(), 2u);
    EXPECT_EQ(datas[0].localPosition, Vector3(1, 5, 0)) << "refreshed from the placement";
    EXPECT_EQ(datas[0].localRotation, 30);
    EXPECT_EQ(datas[0].typeIdx.idx, 2);
    EXPECT_EQ(datas[1].localPosition, Vector3(0, 2, 0));
    // Writing to the returned record must not reach the unit, whose own record still holds the
    // refreshed placement.
    datas[0].localPosition = {100, 100, 0};
    EXPECT_EQ(a1->unitData().localPosition, Vector3(1, 5, 0)) << "the answer is a copy";

    struct Case {
        const char* name;
        std::vector<BaseReplacementUnit*> units;
        engine::Transform* parent;
    };
    // A unit without a parent is ignored, even when it comes first in the list, so it neither
    // supplies the answer nor spoils it. Two different parents give null, the same answer as no
    // parent at all, so a caller cannot tell these cases apart.
    const Case cases[] = {
        {"one parent", {a1, a2}, &groupA->transform()},
        {"one parent and a loose unit", {loose, a1, a2}, &groupA->transform()},
        {"two parents", {a1, b1, a2}, nullptr},
        {"no parent", {loose}, nullptr},
        {"no units", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BaseReplacementUnit::Helper::GetUnitsParent(c.units), c.parent);
    }
}

TEST_F(LevelAuthoringTest, CreateGroupPlacesUnitsLessTheOffsetAndLeavesTheFormationAlone) {
    // The offset (1, 2, 0) comes off each record: (3, 3) becomes (2, 1) and (-1, 6) becomes (-2,
    // 4). The first record has entry index 1 so that the check on the created unit can tell a
    // copied index from a default one.
    auto formation = Formation({Record({3, 3, 0}, 0, 1), Record({-1, 6, 0}, 4, 0)}, {1, 2, 0});
    // A full copy, not a reference, because the formation itself is what must be shown unchanged
    // at the end.
    const std::vector<FormationUnitData> before = formation->unitDatas;
    SceneObject* section = SceneObject::Create("Section");
    // Moving the section off the origin separates local from world positions. The group is local
    // (4, 0) but world (4, -20), so a box fitted in the wrong space would give a different offset.
    section->transform().set_position({0, -20, 0});

    DefaultReplacementUnitGroup* group =
        MVLevelUtility::CreateGroup({4, 0, 0}, formation.get(), &section->transform());
    ASSERT_NE(group, nullptr);
    SceneObject* o = group->sceneObject();
    EXPECT_EQ(o->name(), "Group");
    EXPECT_EQ(o->transform().parent(), &section->transform());
    EXPECT_EQ(o->transform().localPosition(), Vector3(4, 0, 0));
    EXPECT_EQ(o->layer(), engine::Layers::NameToLayer("Activated"));
    // The units are found as children of the group here, not through its list, which stays empty
    // after creation.
    EXPECT_TRUE(group->units().empty()) << "the group's list is linked when the level is saved";
    ASSERT_EQ(o->transform().childCount(), 2);
    engine::Transform* first = o->transform().GetChild(0);
    EXPECT_EQ(first->sceneObject()->name(), "Unit");
    EXPECT_EQ(first->localPosition(), Vector3(2, 1, 0));
    auto* unit = first->sceneObject()->GetComponent<DefaultReplacementUnit>();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->unitData().idx.idx, 1);
    EXPECT_EQ(o->transform().GetChild(1)->localPosition(), Vector3(-2, 4, 0));

    // The box spans the units' world x and y: (6, -19) and (2, -16).
    ASSERT_NE(group->groupCollider(), nullptr);
    EXPECT_TRUE(group->groupCollider()->isTrigger());
    EXPECT_EQ(group->groupCollider()->size(), Vector2(4, 3));
    // The world box runs from x 2 to 6 and y -19 to -16, so its centre is (4, -17.5). Less the
    // group's world position (4, -20), that leaves the offset (0, 2.5).
    EXPECT_EQ(group->groupCollider()->offset(), Vector2(0, 2.5f));

    // Refreshing the units' records later does not reach back into the formation.
    first->set_localPosition({7, 7, 0});
    // GetUnitDatas is called for its side effect: it rewrites the unit's record from the moved
    // transform. If the unit shared its record with the formation, the formation's first position
    // would now read (7, 7, 0).
    std::vector<BaseReplacementUnit*> units{unit};
    BaseReplacementUnit::Helper::GetUnitDatas(units);
    ASSERT_EQ(formation->unitDatas.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(formation->unitDatas[i].localPosition, before[i].localPosition) << i;

    // Without a formation there is nothing to build and the answer is null, so callers have to
    // check the result. A null parent alone is accepted, as the box sizes test shows.
    EXPECT_EQ(MVLevelUtility::CreateGroup({}, nullptr, nullptr), nullptr);
}

TEST_F(LevelAuthoringTest, GroupBoxesAreNeverSmallerThanTwoByTwo) {
    struct Case {
        const char* name;
        std::vector<FormationUnitData> records;
        Vector2 size;
    };
    // The minimum applies to each axis by itself. The wide row spans 6 by 0.5, so the width stays
    // 6 and only the height is raised to 2; a single unit spans nothing and gets 2 by 2.
    const Case cases[] = {
        {"no records", {}, {2, 2}},
        {"one record", {Record({1, 1, 0})}, {2, 2}},
        {"a wide row", {Record({-3, 0, 0}), Record({3, 0.5f, 0})}, {6, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto formation = Formation(c.records);
        DefaultReplacementUnitGroup* group = MVLevelUtility::CreateGroup({}, formation.get(), nullptr);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->groupCollider()->size(), c.size);
    }

    // A group that already has a box keeps and refits it.
    SceneObject* placed = SceneObject::Create("Placed");
    // The box is added before the group component, so it already exists when the group is asked to
    // fit one. The pointer check below shows that it is reused and not replaced by a second box.
    auto* box = placed->AddComponent<engine::BoxCollider>();
    auto* group = placed->AddComponent<DefaultReplacementUnitGroup>();
    Unit("U", {0, 5, 0}, &placed->transform());
    Unit("V", {0, -5, 0}, &placed->transform());
    group->RecalculateCollieion();
    EXPECT_EQ(group->groupCollider(), box);
    EXPECT_TRUE(box->isTrigger());
    // The units at y 5 and -5 span a height of 10, and their shared x spans 0, which the minimum
    // raises to 2.
    EXPECT_EQ(box->size(), Vector2(2, 10));
}

TEST_F(LevelAuthoringTest, GridsGoColumnFirstFromTheCentreOrTheCorner) {
    struct Case {
        const char* name;
        Rect area;
        Vector2 grid;
        std::vector<Vector3> centred;   // Allocate: the rect's position is its centre
        std::vector<Vector3> cornered;  // GeneratePositionByGrid: its lower-left corner
    };
    // Both methods return cell centres, with x in the outer order and y rising within each column.
    // In the 4 by 4 area at (10, 0), the centred form starts its cells at (8, -2), so the first
    // centre is (9, -1); the cornered form starts at (10, 0) and gives (11, 1). An area of 15 by 9
    // has one whole column but no whole row, so it yields nothing.
    const Case cases[] = {
        {"20 by 10", {0, 0, 20, 10}, {10, 10}, {{-5, 0, 0}, {5, 0, 0}}, {{5, 5, 0}, {15, 5, 0}}},
        {"2 by 2 cells",
         {10, 0, 4, 4},
         {2, 2},
         {{9, -1, 0}, {9, 1, 0}, {11, -1, 0}, {11, 1, 0}},
         {{11, 1, 0}, {11, 3, 0}, {13, 1, 0}, {13, 3, 0}}},
        {"partial cells dropped", {0, 0, 15, 9}, {10, 10}, {}, {}},
        {"zero grid", {0, 0, 20, 10}, {0, 10}, {}, {}},
        {"negative grid", {0, 0, 20, 10}, {10, -5}, {}, {}},
        {"negative area", {0, 0, -20, 10}, {10, 10}, {}, {}},
    };
    RectSectionAllocationSettingsObject allocation;
    SceneObject* o = SceneObject::Create("Generator");
    auto* generator = o->AddComponent<TempSectionGenerator1>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(allocation.Allocate(c.area, c.grid), c.centred);
        // The generator reads its cell size from this field, while Allocate takes it as an
        // argument, so the field must be set for each case before the positions are asked for.
        generator->gridSize = c.grid;
        EXPECT_EQ(generator->GeneratePositionByGrid(c.area), c.cornered);
        EXPECT_EQ(generator->GeneratePositions(c.area), c.cornered);
    }
    EXPECT_TRUE(BaseSectionAllocationSettingsObject().Allocate({0, 0, 20, 10}, {10, 10}).empty());
}

TEST_F(LevelAuthoringTest, LocatingDrawsAFormationAndAChanceForEachPosition) {
    SceneObject* sectionObject = SceneObject::Create("Section");
    auto* section = sectionObject->AddComponent<DefaultSection>();
    // One formation has a single unit and the other has two, so the child count of a placed group
    // reveals which formation was drawn.
    FormationList formations{Formation({Record({0, 0, 0})}),
                             Formation({Record({0, 0, 0}), Record({1, 0, 0})})};
    const std::vector<Vector3> positions{{0, 0, 0}, {0, -10, 0}, {0, -20, 0}, {0, -30, 0}, {0, -40, 0}};

    RandomSectionLocationSettingsObject location;
    EXPECT_EQ(location.randomRange, 2);
    // A group is placed when a draw from [0, range) gives 0, so the chance is one in range:
    // certain for 1, one half for 2, a third for 3.
    for (int range : {1, 2, 3}) {
        SCOPED_TRACE("randomRange " + std::to_string(range));
        location.randomRange = range;
        engine::Random::InitState(77);
        // Replays the draws: the formation, then the chance.
        std::vector<int> expectedChildren;
        for (size_t i = 0; i < positions.size(); ++i) {
            // The formation is drawn even when the chance then rejects the position. Drawing the
            // chance first, or skipping the formation on a miss, would shift every later result
            // for the same seed.
            const int pick = engine::Random::Range(0, 2);
            if (engine::Random::Range(0, range) == 0) expectedChildren.push_back(pick == 0 ? 1 : 2);
        }
        const engine::Random::State after = engine::Random::state();
        // Back to the same seed, so Locate meets the same sequence of numbers that the replay
        // above has used up.
        engine::Random::InitState(77);
        location.Locate(section, positions, formations);
        EXPECT_EQ(engine::Random::state(), after) << "two draws per position";
        std::vector<int> children;
        for (engine::Transform* group : sectionObject->transform().children())
            children.push_back(group->childCount());
        EXPECT_EQ(children, expectedChildren);
        if (range == 1) {
            EXPECT_EQ(children.size(), positions.size()) << "a group at every position";
        }

        // Remove has to empty the section within the same step. The next range counts the
        // section's children right away, and leftover groups would be counted as its own.
        location.Remove(section);
        EXPECT_EQ(sectionObject->transform().childCount(), 0) << "removed at once";
    }

    const engine::Random::State before = engine::Random::state();
    // Either list being empty ends the work before any draw, so such a call does not disturb the
    // random sequence for whatever is generated next.
    location.Locate(section, {}, formations);
    location.Locate(section, positions, {});
    EXPECT_EQ(engine::Random::state(), before) << "nothing to place draws nothing";
    EXPECT_EQ(sectionObject->transform().childCount(), 0);
}

TEST_F(LevelAuthoringTest, TheOlderGroupFitsItsBoxWithoutAMinimumAndTakesItsObjects) {
    SceneObject* groupObject = SceneObject::Create("Old");
    auto* group = groupObject->AddComponent<TempActivatedGroup1>();
    // The box is made on demand: there is none after the component is added, and the size query
    // below creates it. Code that reads detectionCollider directly has to allow for null until
    // then.
    EXPECT_EQ(group->detectionCollider(), nullptr);
    const Vector2 fresh = group->GetAllocationSpaceSize();
    ASSERT_NE(group->detectionCollider(), nullptr) << "asking for the size ensures the box";
    EXPECT_EQ(fresh, group->detectionCollider()->size());
    EXPECT_TRUE(group->detectionCollider()->isTrigger());

    std::vector<BaseActivatedObject*> none;
    // An empty list has no centre, so this covers the moving form with nothing to average.
    group->SetBelongObjects(none, true);
    EXPECT_TRUE(group->belongedObjects().empty());

    auto place = [](const char* name, Vector3 p) {
        SceneObject* o = SceneObject::Create(name);
        o->transform().set_position(p);
        return o->AddComponent<CountingUnit>();
    };
    // The centre of (2, 2) and (6, 10) is (4, 6). A's z of 5 does not carry over: the group ends
    // at z 0, while A keeps its own depth.
    CountingUnit* a = place("A", {2, 2, 5});
    CountingUnit* b = place("B", {6, 10, 0});
    std::vector<BaseActivatedObject*> objects{a, b};
    group->SetBelongObjects(objects, true);
    EXPECT_EQ(groupObject->transform().position(), Vector3(4, 6, 0)) << "moved to the objects' centre";
    EXPECT_EQ(a->transform().parent(), &groupObject->transform());
    EXPECT_EQ(a->transform().position(), Vector3(2, 2, 5)) << "reparented keeping the world placement";
    EXPECT_EQ(group->belongedObjects().size(), 2u);
    // The objects span 6 - 2 by 10 - 2, so the box is 4 by 8. The group already stands at their
    // centre, hence the zero offset.
    EXPECT_EQ(group->GetAllocationSpaceSize(), Vector2(4, 8));
    EXPECT_EQ(group->detectionCollider()->offset(), Vector2(0, 0));

    // Fitting spans the group itself and every active transform below it, with no minimum.
    SceneObject* lone = SceneObject::Create("Lone");
    lone->transform().set_position({1, 1, 0});
    auto* small = lone->AddComponent<TempActivatedGroup1>();
    CountingUnit* near = place("Near", {1.5f, 1, 0});
    // Placed far away so that it would show at once if counted: the box would then be 49 by 49. It
    // is switched off before the fit and so is left out.
    CountingUnit* hidden = place("Hidden", {50, 50, 0});
    near->transform().SetParent(&lone->transform(), true);
    hidden->transform().SetParent(&lone->transform(), true);
    hidden->sceneObject()->SetActive(false);
    std::vector<BaseActivatedObject*> listed{near};
    small->SetBelongObjects(listed);
    EXPECT_EQ(lone->transform().position(), Vector3(1, 1, 0)) << "the plain form does not move the group";
    // The span runs from the group's own x of 1 to 1.5, and both share y 1, giving 0.5 by 0. The
    // box centre at 1.25 lies 0.25 to the right of the group.
    EXPECT_EQ(small->GetAllocationSpaceSize(), Vector2(0.5f, 0));
    EXPECT_EQ(small->detectionCollider()->offset(), Vector2(0.25f, 0));

    // The step lets the destruction finish before the group walks its objects. From here on b must
    // not be used by the test.
    engine::Destroy(b->sceneObject());
    harness.Step(1);
    group->Activate();
    EXPECT_EQ(a->activations, 1) << "existing objects are activated; a destroyed one is skipped";
}

TEST_F(LevelAuthoringTest, KindNamesByIndexAndByName) {
    struct Case {
        int idx;
        const char* name;
    };
    // The position of a name in this list is its index, and both lookups must agree on it, so
    // inserting a name in the middle would renumber the kinds after it.
    const Case known[] = {{0, "Common Chara"},  {1, "Special Chara"}, {2, "Common Item"},
                          {3, "Move Obstacle"}, {4, "Obstacle"},      {5, "Other"},
                          {6, "Environment"},   {7, "Experimental"},  {8, "Star"}};
    for (const Case& c : known) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(LevelDefine::Idx2Type(c.idx), c.name);
        EXPECT_EQ(LevelDefine::Type2Idx(c.name), c.idx);
    }
    EXPECT_EQ(LevelDefine::Idx2Type(-1), nullptr);
    EXPECT_EQ(LevelDefine::Idx2Type(9), nullptr);
    // The match is exact: case and trailing spaces count, and part of a name is not enough. The -1
    // given for an unknown name is itself an index that Idx2Type answers with null.
    for (const char* unknown : {"star", "Star ", "", "Chara"})
        EXPECT_EQ(LevelDefine::Type2Idx(unknown), -1) << unknown;
}

TEST_F(LevelAuthoringTest, NamesInAKindAreDisplayNames) {
    auto table = engine::Assets::Get<ReplacementSettingsTable>("settings/levels/authoring/NamedKinds");
    ASSERT_NE(table, nullptr);
    struct Case {
        int typeIdx;
        std::vector<std::string> names;
    };
    // Entries without a name still take a place in the list, so a position in it matches the
    // entry's index. A kind without a table gives one empty string, not an empty list, whereas the
    // base class gives an empty list.
    const Case cases[] = {
        {0, {"Entry A", "[None]", "Entry B", "[None]"}},  // a missing value, an unkeyed entry, no entry
        {1, {""}},                                        // no table for the kind
        {-1, {""}},
        {9, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeIdx);
        EXPECT_EQ(table->GetNamesInType(c.typeIdx), c.names);
    }
    EXPECT_TRUE(BaseReplacementSettingsTable().GetNamesInType(0).empty());
}

TEST_F(LevelAuthoringTest, TheReplacerPlacesTheEntryWithoutAParent) {
    SceneObject* coreObject = SceneObject::Create("Core");
    auto* provider = coreObject->AddComponent<DefaultLevelAssetsProvider>();
    auto* core = coreObject->AddComponent<DefaultLevelCore>();
    core->settingsProvider = provider;
    // The replacer sits below the core and is given no reference to it or to the provider; the
    // table is assigned to the provider only after the first attempt.
    SceneObject* replacerObject = SceneObject::Create("Replacer", &coreObject->transform());
    auto* replacer = replacerObject->AddComponent<DefaultUnitReplacer>();

    const FormationUnitData entryA = Record({}, 0, 0);
    EXPECT_EQ(replacer->InstantiateUnit({1, 2, 0}, 45, entryA), nullptr) << "no table yet";
    provider->repTable =
        engine::Assets::Get<ReplacementSettingsTable>("settings/levels/authoring/NamedKinds");
    // Position and rotation come from the arguments, not from the record, whose own position is
    // zero here. The new object is a root although the replacer has a parent.
    SceneObject* made = replacer->InstantiateUnit({1, 2, 0}, 45, entryA);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().parent(), nullptr);
    EXPECT_EQ(made->transform().position(), Vector3(1, 2, 0));
    EXPECT_FLOAT_EQ(made->transform().rotation(), 45);
    // In order: a slot whose value is missing, an index past the end, and a kind with no entry at
    // that index. All of them give null instead of an object.
    for (FormationUnitData missing : {Record({}, 0, 1), Record({}, 0, 9), Record({}, 3, 0)})
        EXPECT_EQ(replacer->InstantiateUnit({}, 0, missing), nullptr);
    EXPECT_EQ(BaseUnitReplacer().InstantiateUnit({}, 0, entryA), nullptr);
}

TEST_F(LevelAuthoringTest, TheProviderAsksEveryActiveUnitBelowItToRefresh) {
    SceneObject* root = SceneObject::Create("Provider");
    auto* provider = root->AddComponent<DefaultLevelAssetsProvider>();
    auto* own = root->AddComponent<CountingUnit>();
    SceneObject* child = SceneObject::Create("Child", &root->transform());
    auto* below = child->AddComponent<CountingUnit>();
    SceneObject* off = SceneObject::Create("Off", &root->transform());
    auto* inactive = off->AddComponent<CountingUnit>();
    off->SetActive(false);
    auto* outside = SceneObject::Create("Outside")->AddComponent<CountingUnit>();
    // The search starts at the provider's own object and goes down through its children, leaving
    // out the inactive child and the object outside the hierarchy.
    provider->NotifyUpdateRepTable();
    EXPECT_EQ(own->refreshes, 1);
    EXPECT_EQ(below->refreshes, 1);
    EXPECT_EQ(inactive->refreshes, 0);
    EXPECT_EQ(outside->refreshes, 0);
}

TEST_F(LevelAuthoringTest, TheOlderSettingsAssetsAnswerTheirFields) {
    DefaultLevelSettingsObject level;
    EXPECT_EQ(level.GetLevelWidth(), 80);
    EXPECT_EQ(level.GetLevelHeight(), 1000);
    EXPECT_EQ(level.GetLevelPrefab(), nullptr);
    BaseLevelSettingsObject base;
    EXPECT_EQ(base.GetLevelWidth(), 0);
    EXPECT_EQ(base.GetLevelBGMName(), "");

    DefaultReplacementSettingsTable flat;
    auto entry = engine::Assets::Get<BaseReplacementSettings>("settings/levels/EntryA");
    // The null entry counts towards the size, so a null from a lookup can mean an empty slot as
    // well as an index out of range; the count tells them apart.
    flat.Replacements = {entry, nullptr};
    EXPECT_EQ(flat.GetReplacementSettingsCount(), 2);
    EXPECT_EQ(flat.GetReplacementSettings(0), entry);
    EXPECT_EQ(flat.GetReplacementSettings(1), nullptr);
    EXPECT_EQ(flat.GetReplacementSettings(2), nullptr);
    EXPECT_EQ(flat.GetReplacementSettings(-1), nullptr);
    // The one-index lookup finds an entry at 0, but the two-index form is a separate method that
    // does not fall back to it.
    EXPECT_EQ(flat.GetReplacementSettings(0, 0), nullptr) << "kind-indexed lookups stay the base's";

    DefaultFormationSettingsObject formation;
    formation.SetDatas({Record({1, 2, 3})});
    formation.SetOffsetFromGravity({0, 1, 0});
    EXPECT_EQ(formation.GetDatas().size(), 1u);
    EXPECT_EQ(formation.GetOffsetFromGravity(), Vector3(0, 1, 0));
    EXPECT_TRUE(BaseFormationSettingsObject().GetDatas().empty());
}

}  // namespace
}  // namespace morvella
