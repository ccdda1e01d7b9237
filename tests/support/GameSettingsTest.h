#pragma once

#include <gtest/gtest.h>

#include "core/settings/MVGameSettings.h"
#include "engine/scene/Asset.h"

namespace morvella::testing {

/// A test with the game's own settings installed as the main ones, taken away after it.
class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MVGameSettings::set_main(engine::Assets::Get<MVGameSettings>("settings/MVGameSettings"));
        ASSERT_NE(MVGameSettings::main(), nullptr);
    }
    void TearDown() override { MVGameSettings::set_main(nullptr); }
};

}  // namespace morvella::testing
