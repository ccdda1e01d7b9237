/*
 * Compares each message by exact text with three marker names and calls the matching GameMain
 * handler; other texts, or a missing GameMain, change nothing.
 */
#include "stage/messages/GameStateMessageOperator.h"

#include "engine/scene/TypeRegistry.h"
#include "stage/GameMain.h"

namespace morvella {

MV_REGISTER_COMPONENT(GameStateMessageOperator);

void GameStateMessageOperator::ProcessMessage(const std::string& message) {
    GameMain* main = GameMain::instance();
    if (!main) return;
    if (message == "CitySky")
        main->OnPassLineOfCitySky();
    else if (message == "NearGround")
        main->OnPassLineOfNearGround();
    else if (message == "AlmostGround")
        main->OnPassLineOfAlmostGround();
}

}  // namespace morvella
