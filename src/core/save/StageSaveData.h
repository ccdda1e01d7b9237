/*
 * Holds what is saved for one stage and gives callers direct access to its nested stars and coins.
 * The list creates an entry from a waypoint id and finds it again by that id, while the upgrade of
 * old records reads its stars to place the player on the route. Reflect ties each field to its key
 * in the save file.
 */
#pragma once
// The record of one reached stage, keyed by its waypoint id: best score, runs finished,
// stars and collected coins.

#include <cstdint>
#include <string>

#include "core/save/ScoreAchievement.h"
#include "core/save/StageCollectionData.h"

namespace morvella {

class StageSaveData {
public:
    StageSaveData() = default;
    // Takes the id by value and moves it in; all other fields start at zero, false or empty.
    explicit StageSaveData(std::string id) : _id(std::move(id)) {}

    const std::string& id() const { return _id; }
    bool needUpdateScoreNofitication() const { return _needUpdateScoreNotification; }
    void set_needUpdateScoreNofitication(bool value) { _needUpdateScoreNotification = value; }
    std::int32_t score() const { return _score; }
    // Stores whatever it is given, even a lower score, so keeping the best is up to the caller.
    void set_score(std::int32_t score) { _score = score; }
    std::int32_t playCount() const { return _playCount; }
    void set_playCount(std::int32_t count) { _playCount = count; }
    // The mutable overload lets callers change the stars inside the entry, with no copy to write
    // back.
    ScoreAchievement& scoreAchievement() { return _scoreAchievement; }
    const ScoreAchievement& scoreAchievement() const { return _scoreAchievement; }
    StageCollectionData& collection() { return _collection; }
    const StageCollectionData& collection() const { return _collection; }

    void Reflect(engine::Reflector& r) {
        // These strings are the keys in saved records; renaming one cuts the field off from
        // existing files. The accessors spell the notification flag differently from its key.
        r("_id", _id)("_needUpdateScoreNotification", _needUpdateScoreNotification)("_score", _score)(
            "_playCount", _playCount)("_scoreAchievement", _scoreAchievement)("_collection", _collection);
    }

private:
    std::string _id;
    bool _needUpdateScoreNotification = false;
    std::int32_t _score = 0;
    std::int32_t _playCount = 0;
    ScoreAchievement _scoreAchievement;
    StageCollectionData _collection;
};

}  // namespace morvella
