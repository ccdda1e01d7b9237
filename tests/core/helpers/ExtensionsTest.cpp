/*
 * Checks removal from a vector by moving the last element into the gap, which avoids shifting the
 * rest but does not keep their order. One form removes every match and tells whether there was
 * one, the other removes by index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/helpers/Extensions.h"

namespace morvella::Tolvane {
namespace {

struct RemoveCase {
    const char* name;
    std::vector<std::string> list;
    std::string item;
    std::vector<std::string> expected;
    bool removed;
};

TEST(ExtensionsTest, RemoveSwapBackRemovesEveryMatchInConstantTimeEach) {
    const RemoveCase cases[] = {
        {"matches at the front and inside", {"a", "b", "a", "c"}, "a", {"c", "b"}, true},
        {"the swapped-in last element matches too", {"a", "b", "a"}, "a", {"b"}, true},
        {"only matches", {"a", "a", "a"}, "a", {}, true},
        {"the last element", {"a", "b", "c"}, "c", {"a", "b"}, true},
        {"no match", {"a", "b"}, "z", {"a", "b"}, false},
        {"empty list", {}, "a", {}, false},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> list = c.list;
        EXPECT_EQ(Extensions::RemoveSwapBack(list, c.item), c.removed);
        EXPECT_EQ(list, c.expected);
    }
}

TEST(ExtensionsTest, RemoveSwapBackWithAnElementOfTheListItself) {
    std::vector<std::string> list{"a", "b", "a"};
    // The item refers to slot 0, which the removal overwrites. Once "b" moves there, comparing
    // through that reference would match "b" as well and empty the list.
    EXPECT_TRUE(Extensions::RemoveSwapBack(list, list[0]));
    EXPECT_EQ(list, (std::vector<std::string>{"b"}));
}

TEST(ExtensionsTest, RemoveAtSwapBackMovesTheLastIntoTheGap) {
    std::vector<int> list{1, 2, 3, 4};
    Extensions::RemoveAtSwapBack(list, 1);
    EXPECT_EQ(list, (std::vector<int>{1, 4, 3}));
    // Index 2 is now the last element, so it is dropped and nothing moves.
    Extensions::RemoveAtSwapBack(list, 2);
    EXPECT_EQ(list, (std::vector<int>{1, 4}));
}

}  // namespace
}  // namespace morvella::Tolvane
