/*
 * Holds the share sheet in use and implements the desktop one, which writes the share to disk
 * instead of opening anything. The installed sheet lives in one function-local static that Main
 * reads and Install replaces; the process reset installs null to bring the desktop sheet back.
 */
#include "engine/platform/ShareSheet.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

const Logger log{"platform"};

std::unique_ptr<ShareSheet>& Installed() {
    static std::unique_ptr<ShareSheet> sheet = std::make_unique<DesktopShareSheet>();
    return sheet;
}

const bool kReset = ProcessState::Register("share sheet", [] { ShareSheet::Install(nullptr); });

}  // namespace

ShareSheet& ShareSheet::Main() {
    return *Installed();
}

void ShareSheet::Install(std::unique_ptr<ShareSheet> sheet) {
    // The old sheet is destroyed here, so a reference from Main() must not be kept across this
    // call.
    Installed() = sheet ? std::move(sheet) : std::make_unique<DesktopShareSheet>();
}

void DesktopShareSheet::Share(const ShareRequest& request, std::function<void()> onDone) {
    try {
        std::filesystem::path folder = Files::DataFolder() / kFolderName;
        Bytes image;
        std::string error;
        // A path such as "shots/" has no file name, and joining an empty name to the folder would
        // not name a file.
        if (request.imagePath.filename().empty() || !Files::TryReadBytes(request.imagePath, image, &error)) {
            log.Warning("share not recorded: no picture at {}", request.imagePath.string());
        } else {
            std::filesystem::path copy = folder / request.imagePath.filename();
            nlohmann::ordered_json intent = {
                {"action", "android.intent.action.SEND"},
                {"stream", copy.string()},
                {"text", request.text},
                {"subject", request.subject},
                {"type", request.type},
                {"chooserTitle", request.chooserTitle},
            };
            std::string json = intent.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
            // The picture goes first, so a written intent names a copy already in place.
            if (Files::TryWriteReplacing(copy, image) &&
                Files::TryWriteReplacing(folder / kIntentFileName, json)) {
                log.Info("share recorded in {}", (folder / kIntentFileName).string());
            }
        }
    } catch (const std::exception& e) {
        log.Warning("share not recorded: {}", e.what());
    }
    // Outside the try, so it runs after success and failure alike, and its own exceptions are not
    // taken for a failed share.
    if (onDone) onDone();
}

}  // namespace engine
