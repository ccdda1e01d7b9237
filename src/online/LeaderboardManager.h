#pragma once
// An empty component with the record of one leaderboard it was meant to keep; nothing
// creates, reads or fills either.

#include <string>

#include "engine/scene/Component.h"

namespace morvella {

class LeaderboardManager : public engine::Component {
public:
    struct LeaderboardInfo {
        std::string id;
        int currentRank = 0;
        int uploadValue = 0;
        bool isNeededUpload = false;
    };
};

}  // namespace morvella
