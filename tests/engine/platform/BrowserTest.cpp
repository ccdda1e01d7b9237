/*
 * Checks which addresses Browser::TryOpenUrl hands to the opener and which it refuses with a
 * warning. The fixture replaces the opener with a lambda that records the address, so no real
 * browser starts, and the table test compares return value, recorded opens and new warnings for
 * each address.
 */
#include "PlatformTestSupport.h"
#include "engine/platform/Browser.h"

namespace engine::test {
namespace {

class BrowserTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        Browser::SetOpenerForTesting([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The lambda captures this, so it must be unhooked before the fixture is destroyed.
        Browser::SetOpenerForTesting(nullptr);
        DataFolderTest::TearDown();
    }
    std::vector<std::string> opened;
};

TEST_F(BrowserTest, OnlyWebAddressesAndTheNamedStoreSchemeAreOpened) {
    struct Case {
        std::string_view url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://store.example/app?id=morvella", true},
        {"HTTP://store.example/", true},
        {"market://details?id=morvella", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"steam://run/1", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"https://", false},
        {"https:///path-without-host", false},
        {"https://store.example/a b", false},
        {"https://store.example/\n--version", false},
        {"", false},
    };
    for (const Case& c : cases) {
        opened.clear();
        // Warnings pile up over the cases, so each is measured against the count before it: a
        // refusal adds exactly one, an accepted address none.
        size_t before = warnings().size();
        EXPECT_EQ(Browser::TryOpenUrl(c.url, {"market"}), c.allowed) << c.url;
        EXPECT_EQ(opened.size(), c.allowed ? 1u : 0u) << c.url;
        EXPECT_EQ(warnings().size(), before + (c.allowed ? 0 : 1)) << c.url;
    }
    EXPECT_FALSE(Browser::TryOpenUrl("market://details?id=morvella"))
        << "a store scheme only when the caller names it";
}

}  // namespace
}  // namespace engine::test
