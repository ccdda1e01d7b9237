/*
 * Checks on single records, without a store or backend, when a new position becomes a notice. A
 * record gets its starting place from SetPosition, then UpdateCurrentPosition compares the new
 * place with the best one through the table of tiers below. The last test adds UpdateIteration,
 * which has to come before the position update to suppress the notice.
 */
#include <gtest/gtest.h>

#include "online/NotificationStatData.h"

namespace morvella {
namespace {

using Type = NotificationStatData::NotificationType;
// Each pair is a tier's offset and step width: single ranks from 0, steps of 5 from 10, steps of
// 25 from 50. Places 30 and 27 fall in steps (30-10)/5 = 4 and (27-10)/5 = 3, so that move is
// announced; 34 and 31 both fall in step 4, so that one is not.
const StatNotificationSettings::Table kTable = {{0, 1}, {10, 5}, {50, 25}};
constexpr std::int32_t kUnknown = NotificationStatData::UnknownPosition;

TEST(NotificationStatData, AnnouncesOnlyABetterStep) {
    struct Case {
        const char* name;
        bool isEntry;
        std::int32_t best;  // also the record's position before the update
        std::int32_t position;
        Type type;
        std::int32_t bestAfter;
    };
    const Case cases[] = {
        {"a better step of the second tier", true, 30, 27, Type::UpdateTier, 27},
        {"a rise inside the same step", true, 30, 31, Type::None, 30},
        {"a rise inside the same step, upward", true, 34, 31, Type::None, 34},
        {"a fall", true, 30, 40, Type::None, 30},
        {"an exact rank in the first tier", true, 8, 7, Type::Update, 7},
        {"the first tier's last place bounds at the second's offset", true, 12, 9, Type::UpdateTier, 9},
        {"a first entry in the first tier", false, kUnknown, 4, Type::updateAtFirstTime, 4},
        {"a first entry past the first tier", false, kUnknown, 30, Type::UpdateTier, 30},
        {"no position at all", false, kUnknown, kUnknown, Type::None, kUnknown},
    };
    for (const Case& c : cases) {
        NotificationStatData record(std::shared_ptr<StatSettings>{}, c.isEntry, 1);
        // A record without a place stays as constructed, which keeps its best position unknown.
        if (c.best != kUnknown) record.SetPosition(c.best);
        record.UpdateCurrentPosition(c.position, kTable);
        EXPECT_EQ(record.notificationType, c.type) << c.name;
        EXPECT_EQ(record.bestPosition, c.bestAfter) << c.name;
        EXPECT_EQ(record.prevPosition, c.best) << c.name;
        EXPECT_EQ(record.position, c.position) << c.name;
        EXPECT_EQ(record.needConfirm, c.type != Type::None) << c.name;
        // An announced place also turns the record into an entry; without a notice the flag keeps
        // its old value.
        EXPECT_EQ(record.isEntry, c.isEntry || c.type != Type::None) << c.name;
    }
}

TEST(NotificationStatData, AnnouncedTypeStaysUntilCleared) {
    NotificationStatData record(std::shared_ptr<StatSettings>{}, true, 1);
    record.SetPosition(8);
    record.UpdateCurrentPosition(7, kTable);
    record.UpdateCurrentPosition(9, kTable);
    EXPECT_EQ(record.notificationType, Type::Update) << "a fall does not clear a pending notice";
    EXPECT_EQ(record.prevPosition, 7);
    EXPECT_EQ(record.position, 9);
    EXPECT_EQ(record.bestPosition, 7);
}

TEST(NotificationStatData, NewIterationRestartsWithoutNotice) {
    NotificationStatData record(std::shared_ptr<StatSettings>{}, true, 3);
    record.SetPosition(40);
    record.UpdateIteration(3, 5);
    EXPECT_EQ(record.bestPosition, 40) << "the same iteration changes nothing";

    // The new iteration moves all three positions to 20, so the update that follows sees no
    // change. Measured against the old 40, place 20 would have been a better step and raised a
    // notice.
    record.UpdateIteration(4, 20);
    record.UpdateCurrentPosition(20, kTable);
    EXPECT_EQ(record.iteration, 4);
    EXPECT_EQ(record.position, 20);
    EXPECT_EQ(record.prevPosition, 20);
    EXPECT_EQ(record.bestPosition, 20);
    EXPECT_EQ(record.notificationType, Type::None);
    EXPECT_FALSE(record.needConfirm);
}

}  // namespace
}  // namespace morvella
