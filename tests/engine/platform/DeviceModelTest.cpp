/*
 * Writes different product names to a temporary file and checks that DeviceModelFrom returns the
 * trimmed text, or "Linux Desktop" when the file is blank, empty or absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"

namespace engine {
namespace {

TEST(DeviceModel, TheDmiProductNameTrimmedElseAFixedName) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "morvella-product-name";
    struct Case {
        const char* content;  // nullptr: no file
        const char* model;
    };
    for (const Case& c :
         {Case{"ThinkPad X1 Carbon\n", "ThinkPad X1 Carbon"}, Case{"  Box 7 \r\n", "Box 7"},
          Case{"\n", "Linux Desktop"}, Case{"", "Linux Desktop"}, Case{nullptr, "Linux Desktop"}}) {
        SCOPED_TRACE(c.content ? c.content : "(no file)");
        // Without this, the case with no file would read what the case before it wrote.
        std::filesystem::remove(file);
        if (c.content) std::ofstream(file) << c.content;
        EXPECT_EQ(Application::DeviceModelFrom(file), c.model);
    }
    std::filesystem::remove(file);
    // The real name depends on the machine, so only its presence is checked.
    EXPECT_FALSE(Application::deviceModel().empty());
}

}  // namespace
}  // namespace engine
