/*
 * Moves one record's positions as new readings arrive and decides whether a rise is worth
 * announcing. A lower number is a better place, and rises are measured by tier bounds rather than
 * by single places. For one reading, UpdateIteration has to run before UpdateCurrentPosition, so
 * that a reset board is not compared with positions of the old one.
 */
#include "online/NotificationStatData.h"

#include "core/settings/MVGameSettings.h"
#include "online/RankTier.h"

namespace morvella {

void NotificationStatData::SetPosition(std::int32_t newPosition) {
    position = newPosition;
    prevPosition = newPosition;
    bestPosition = newPosition;
}

void NotificationStatData::UpdateIteration(std::int32_t newIteration, std::int32_t newPosition) {
    if (newIteration == iteration) return;
    iteration = newIteration;
    SetPosition(newPosition);
}

void NotificationStatData::UpdateCurrentPosition(std::int32_t newPosition) {
    const MVGameSettings* game = MVGameSettings::main();
    const StatNotificationSettings* tiers = game ? game->statNotificationSettings().get() : nullptr;
    if (!tiers) {
        UpdateCurrentPosition(newPosition, StatNotificationSettings::BuiltInTable());
        return;
    }
    UpdateCurrentPosition(newPosition,
                          settings ? tiers->uniqueRankTierSettings() : tiers->stageRankTierSettings());
}

void NotificationStatData::UpdateCurrentPosition(std::int32_t newPosition,
                                                 const StatNotificationSettings::Table& table) {
    // bestPosition moves only when the tier bound improves, so a rise that keeps the same bound
    // leaves it alone and announces nothing. Without an entry the old bound is UnknownPosition,
    // the largest int32, which any smaller bound beats.
    if (newPosition < bestPosition) {
        const std::int32_t oldBound =
            isEntry ? RankTier::ToPosition(RankTier::FromPosition(bestPosition, table), table)
                    : UnknownPosition;
        const std::int32_t newBound = RankTier::ToPosition(RankTier::FromPosition(newPosition, table), table);
        if (newBound < oldBound) {
            bestPosition = newPosition;
            notificationType = NotificationType::Update;
            needConfirm = true;
            if (!isEntry) {
                isEntry = true;
                notificationType = NotificationType::updateAtFirstTime;
            }
            if (table.size() > 1 && newBound >= table[1]._rankOffset)
                notificationType = NotificationType::UpdateTier;
        }
    }
    // prevPosition has to take the old value before position is overwritten.
    prevPosition = position;
    position = newPosition;
}

}  // namespace morvella
