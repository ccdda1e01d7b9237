#include <gtest/gtest.h>

#include "engine/scene/Component.h"
#include "engine/scene/TypeCast.h"

namespace engine {
namespace {

struct Listens {
    virtual ~Listens() = default;
    int heard = 0;
};
struct Plain : Component {};
struct Padded : Component {
    double pad[3] = {};
};
// The interface sits at a different offset from the component part in each.
struct Hears : Component, Listens {};
struct HearsPadded : Padded, Listens {};
struct HearsFirst : Listens, Component {};
struct Below : Hears {};

// The remembered answer is dynamic_cast's, for each dynamic type, asked again and again.
TEST(TypeCast, AnswersAsDynamicCastForEveryType) {
    Plain plain;
    Padded padded;
    Hears hears;
    HearsPadded hearsPadded;
    HearsFirst hearsFirst;
    Below below;
    Component* all[] = {&plain, &padded, &hears, &hearsPadded, &hearsFirst, &below};
    for (int round = 0; round < 3; ++round)
        for (Component* c : all) {
            EXPECT_EQ(TypeCast<Listens>(c), dynamic_cast<Listens*>(c));
            EXPECT_EQ(TypeCast<Hears>(c), dynamic_cast<Hears*>(c));
            EXPECT_EQ(TypeCast<Padded>(c), dynamic_cast<Padded*>(c));
            const Component* constant = c;
            EXPECT_EQ(TypeCast<const Listens>(constant), dynamic_cast<const Listens*>(constant));
            if (Listens* listens = dynamic_cast<Listens*>(c)) {
                EXPECT_EQ(TypeCast<Component>(listens), c);
            }
        }
    EXPECT_EQ(TypeCast<Listens>(static_cast<Component*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace engine
