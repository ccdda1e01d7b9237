#pragma once
// The system share sheet: hands a picture with a text and a subject to whatever app the
// player picks. A phone build implements it with the platform's send intent; the desktop
// uses DesktopShareSheet, which records the share in the data folder instead.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct ShareRequest {
    std::filesystem::path imagePath;
    std::string text;
    std::string subject;
    std::string type = "image/*";
    std::string chooserTitle = "Share Via";
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;

    /// Opens the sheet. `onDone` is called exactly once, also when the share fails; it means
    /// only that the sheet was opened (or could not be), not what the player chose.
    virtual void Share(const ShareRequest& request, std::function<void()> onDone) = 0;

    /// The sheet the game uses: a DesktopShareSheet unless another has been installed.
    static ShareSheet& Main();
    /// Replaces the sheet Main() gives (a phone build's, a test's); null restores the default.
    static void Install(std::unique_ptr<ShareSheet> sheet);
};

/// Desktop stand-in: copies the picture into the "share" folder of the data folder and writes
/// beside it "share-intent.json" describing the send intent, then calls back at once.
class DesktopShareSheet final : public ShareSheet {
public:
    static constexpr std::string_view kFolderName = "share";
    static constexpr std::string_view kIntentFileName = "share-intent.json";

    void Share(const ShareRequest& request, std::function<void()> onDone) override;
};

}  // namespace engine
