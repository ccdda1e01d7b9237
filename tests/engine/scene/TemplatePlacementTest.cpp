/*
 * Checks that the root position read straight from a template's description is the local position
 * an instance really gets. Templates are registered under asset paths so that descriptions can
 * build on each other. Good descriptions are read and then instantiated under a parent for
 * comparison, while bad ones must be refused, leave the caller's vector alone and log their reason
 * once.
 */
#include <gtest/gtest.h>

#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TemplatePlacement.h"
#include "support/Harness.h"

namespace engine {
namespace {

using morvella::testing::Harness;

class TemplatePlacementTest : public ::testing::Test {
protected:
    // Registers the template under the path, which is the name other descriptions use in their
    // "template" entry.
    std::shared_ptr<Template> Put(const std::string& path, nlohmann::json description) {
        auto t = std::make_shared<Template>(std::move(description));
        Assets::Put(path, t);
        return t;
    }
    Harness harness;
};

// What is read agrees with where an instance's root lands under a parent.
TEST_F(TemplatePlacementTest, RootPositionAsAnInstanceHasIt) {
    // The child has a position of its own, so a reader that picked up the wrong node would give 9,
    // 9 instead of 3, 4, 5.
    Put("test/place/Pin", {{"name", "Pin"}, {"position", {3, 4, 5}}, {"children", {{{"position", {9, 9}}}}}});
    Put("test/place/Unplaced", {{"name", "Unplaced"}});
    struct Case {
        const char* name;
        nlohmann::json description;
        Vector3 expected;
    };
    // An instance's own position replaces its template's as a whole: {-1, 1} over Pin's {3, 4, 5}
    // gives z 0, not 5. Without one, the template's position shows through.
    const Case cases[] = {
        {"own position", {{"name", "A"}, {"position", {3, 4, 5}}}, {3, 4, 5}},
        {"x and y only", {{"name", "A"}, {"position", {1.5, -2}}}, {1.5f, -2, 0}},
        {"object form", {{"name", "A"}, {"position", {{"x", 2}, {"y", 7}}}}, {2, 7, 0}},
        {"no position", {{"name", "A"}}, {0, 0, 0}},
        {"instance placed over its template",
         {{"template", "test/place/Pin"}, {"position", {-1, 1}}},
         {-1, 1, 0}},
        {"instance keeping its template's", {{"template", "test/place/Pin"}, {"name", "B"}}, {3, 4, 5}},
        {"instance of an unplaced template", {{"template", "test/place/Unplaced"}}, {0, 0, 0}},
    };
    // The parent is moved and turned so that local and world positions differ: local (3, 4, 5)
    // lies at (6, 23, 5) in the world, and a mix-up of the two would fail.
    SceneObject* parent = SceneObject::Create("Root");
    parent->transform().set_localPosition({10, 20, 0});
    parent->transform().set_localRotation(90);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = std::make_shared<Template>(c.description);
        // Starts at values no case expects, so a reader that returns true without writing zeros
        // for a missing position is caught.
        Vector3 read{99, 99, 99};
        ASSERT_TRUE(TryReadRootPosition(*t, read));
        EXPECT_EQ(read.x, c.expected.x);
        EXPECT_EQ(read.y, c.expected.y);
        EXPECT_EQ(read.z, c.expected.z);
        SceneObject* made = Instantiate(t, &parent->transform());
        ASSERT_NE(made, nullptr);
        Vector3 local = made->transform().localPosition();
        EXPECT_EQ(local.x, read.x);
        EXPECT_EQ(local.y, read.y);
        EXPECT_EQ(local.z, read.z);
    }
}

TEST_F(TemplatePlacementTest, UnreadableDescriptionsLeaveThePositionAndSaySo) {
    // This template names itself, so following its chain has no end and must be cut off by the
    // nesting limit.
    Put("test/place/Loop", {{"template", "test/place/Loop"}});
    struct Case {
        const char* name;
        nlohmann::json description;
        const char* logged;
    };
    // In the second case x is readable and y is not. The vector must still keep its 7, so nothing
    // may be written before all parts are read.
    const Case cases[] = {
        {"position of the wrong kind", {{"position", "here"}}, "position"},
        {"a part of the wrong kind", {{"position", {1, "two"}}}, "position"},
        {"not an object", nlohmann::json::array({1, 2}), "must be a JSON object"},
        {"missing template", {{"template", "test/place/Nowhere"}}, "could not be loaded"},
        {"templates in a ring", {{"template", "test/place/Loop"}}, "nest deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so the count of one below belongs to this description alone. For
        // the ring it also means one line in all, not one for each level.
        harness.log().Clear();
        Template t(c.description);
        Vector3 read{7, 8, 9};
        EXPECT_FALSE(TryReadRootPosition(t, read));
        EXPECT_EQ(read.x, 7);
        EXPECT_EQ(read.y, 8);
        EXPECT_EQ(read.z, 9);
        EXPECT_EQ(harness.log().Count(c.logged), 1);
    }
}

}  // namespace
}  // namespace engine
