#pragma once
// Turns the height markers' messages ("CitySky", "NearGround", "AlmostGround") into game states.
//
//   {"type": "GameStateMessageOperator", "_post": "Messages"}

#include "stage/messages/BaseMessageOperator.h"

namespace morvella {

class GameStateMessageOperator : public BaseMessageOperator {
public:
    void ProcessMessage(const std::string& message) override;
};

}  // namespace morvella
