#pragma once
// Shared by the platform tests: a private data folder per test and a log capture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine::test {

/// A fresh folder under the system temp folder, made the data folder for the test, removed after.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "morvella-platform-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
        Files::SetDataFolder(_folder / "data");
        Files::SetAssetFolder(_folder / "assets");
        _sink = Log::AddSink([this](LogLevel level, std::string_view module, std::string_view message) {
            if (level >= LogLevel::Warning) _warnings.emplace_back(message);
        });
    }
    void TearDown() override {
        Log::RemoveSink(_sink);
        Files::SetInterruptBeforeRenameForTesting(false);
        std::error_code code;
        std::filesystem::remove_all(_folder, code);
    }

    const std::filesystem::path& folder() const { return _folder; }
    const std::vector<std::string>& warnings() const { return _warnings; }

private:
    std::filesystem::path _folder;
    std::vector<std::string> _warnings;
    int _sink = 0;
};

}  // namespace engine::test
