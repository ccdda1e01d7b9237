// The game's process-wide stores are all registered for the reset at every engine's end.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/ProcessState.h"

namespace morvella {
namespace {

TEST(ProcessStoresTest, TheGameStoresAreRegistered) {
    const std::vector<std::string> names = engine::ProcessState::names();
    for (const char* store : {"run data", "run events", "interlude direction", "random-state stack",
                              "save cache", "local save record", "game settings", "localization provider",
                              "BaseInputIntegrator instance", "AudioSystem instance", "MVWorld instance",
                              "upload log lines", "GameMain" /* a Global::Singleton, named by its type */}) {
        const bool found = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            return name.find(store) != std::string::npos;
        });
        EXPECT_TRUE(found) << store;
    }
}

}  // namespace
}  // namespace morvella
