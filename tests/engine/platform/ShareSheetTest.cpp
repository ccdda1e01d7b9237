#include <nlohmann/json.hpp>

#include "PlatformTestSupport.h"
#include "engine/platform/ShareSheet.h"

namespace engine::test {
namespace {

using ShareSheetTest = DataFolderTest;

TEST_F(ShareSheetTest, DesktopSheetCopiesThePictureAndWritesTheIntent) {
    const Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x01};
    auto image = Files::DataFolder() / "MorvellaShareImage.png";
    ASSERT_TRUE(Files::TryWriteReplacing(image, ByteView(png)));

    int calls = 0;
    DesktopShareSheet sheet;
    ShareRequest request;
    request.imagePath = image;
    request.text = "I fell 120 m!";
    request.subject = "Morvella";
    sheet.Share(request, [&] { ++calls; });
    EXPECT_EQ(calls, 1);

    auto folder = Files::DataFolder() / DesktopShareSheet::kFolderName;
    Bytes copied;
    ASSERT_TRUE(Files::TryReadBytes(folder / "MorvellaShareImage.png", copied));
    EXPECT_EQ(copied, png);
    std::string text;
    ASSERT_TRUE(Files::TryReadText(folder / DesktopShareSheet::kIntentFileName, text));
    auto intent = nlohmann::json::parse(text);
    EXPECT_EQ(intent["stream"], (folder / "MorvellaShareImage.png").string());
    EXPECT_EQ(intent["text"], "I fell 120 m!");
    EXPECT_EQ(intent["subject"], "Morvella");
    EXPECT_EQ(intent["type"], "image/*");
    EXPECT_EQ(intent["chooserTitle"], "Share Via");
}

TEST_F(ShareSheetTest, AFailedShareStillCallsBack) {
    int calls = 0;
    ShareRequest request;
    request.imagePath = folder() / "missing.png";
    ShareSheet::Main().Share(request, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(warnings().size(), 1u);
    EXPECT_FALSE(Files::Exists(Files::DataFolder() / DesktopShareSheet::kFolderName /
                               DesktopShareSheet::kIntentFileName));
}

TEST_F(ShareSheetTest, AnInstalledSheetReplacesTheDesktopOne) {
    struct SpySheet : ShareSheet {
        std::string* subject;
        explicit SpySheet(std::string* s) : subject(s) {}
        void Share(const ShareRequest& request, std::function<void()> onDone) override {
            *subject = request.subject;
            onDone();
        }
    };
    std::string subject;
    ShareSheet::Install(std::make_unique<SpySheet>(&subject));
    ShareRequest request;
    request.subject = "spied";
    ShareSheet::Main().Share(request, [] {});
    EXPECT_EQ(subject, "spied");
    ShareSheet::Install(nullptr);
    EXPECT_NE(dynamic_cast<DesktopShareSheet*>(&ShareSheet::Main()), nullptr);
}

}  // namespace
}  // namespace engine::test
