// The layer matrix's trigger groups: trigger layers that can meet, directly or through others,
// share a group named after the lowest of them.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/physics/LayerMatrix.h"

namespace engine::physics_test {
namespace {

TEST(LayerMatrixTest, TriggerLayersThatMeetThroughOthersShareAGroup) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> ignored;
        int groupOf3, groupOf5, groupOf7;
    };
    const Case cases[] = {
        {"all meet", {}, 3, 3, 3},
        {"3 and 7 meet through 5", {{3, 7}}, 3, 3, 3},
        {"3 alone", {{3, 5}, {3, 7}}, 3, 5, 5},
        {"each alone", {{3, 5}, {3, 7}, {5, 7}}, 3, 5, 7},
        {"a layer that ignores itself still groups with others", {{5, 5}, {3, 7}}, 3, 3, 3},
    };
    for (const Case& c : cases)
        for (bool triggersFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (triggersFirst ? ", trigger layers first" : ", pairs first"));
            LayerMatrix layers;
            auto ignore = [&] {
                for (const auto& [a, b] : c.ignored) layers.SetIgnored(a, b, true);
            };
            if (!triggersFirst) ignore();
            for (int layer : {7, 3, 5}) layers.SetTrigger(layer, true);
            if (triggersFirst) ignore();
            EXPECT_EQ(layers.TriggerGroup(3), c.groupOf3);
            EXPECT_EQ(layers.TriggerGroup(5), c.groupOf5);
            EXPECT_EQ(layers.TriggerGroup(7), c.groupOf7);
            EXPECT_EQ(layers.TriggerGroup(0), -1);

            // A layer that stops being a trigger layer leaves its group, and may split it.
            layers.SetTrigger(5, false);
            EXPECT_EQ(layers.TriggerGroup(5), -1);
            EXPECT_EQ(layers.TriggerGroup(7), layers.Collide(3, 7) ? 3 : 7);
        }
}

}  // namespace
}  // namespace engine::physics_test
