/*
 * Shares a picture in one pass: StartShare claims the _isSharing flag and starts ShareRoutine,
 * which encodes the image, writes it to the path ImagePath picks, and passes that file to the
 * system sheet. Success and failure both end in the same done step, which frees the flag and then
 * calls the caller back.
 */
#include "online/SNSShare.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/ShareSheet.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(SNSShare);

namespace {

const engine::Logger log{"share"};

// A name the settings give is kept inside the share folder: no separator, no "." or "..".
bool IsPlainFileName(const std::string& name) {
    // These checks keep the name from climbing out of the folder or naming a subfolder: "a/b.png"
    // and "..png" are both refused, "a.png" passes.
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

std::filesystem::path SNSShare::ImagePath(const std::string& imageFilename) {
    std::string name = imageFilename;
    if (!IsPlainFileName(name)) {
        log.Warning("[SNSShare] '{}' is not a plain file name; the picture is saved as {}", imageFilename,
                    kDefaultImageFilename);
        name = std::string(kDefaultImageFilename);
    }
    return engine::Files::DataFolder() / engine::DesktopShareSheet::kFolderName / name;
}

void SNSShare::StartShare(const Contents& contents, std::function<void()> callback) {
    // A start during a running share is dropped, and its callback is not called.
    if (_isSharing) return;
    _isSharing = true;
    StartRoutine(ShareRoutine(contents, callback));
}

engine::Routine SNSShare::ShareRoutine(const Contents& contentsIn, const std::function<void()>& callbackIn) {
    // The parameters are references, so the routine keeps copies in its own frame, which may
    // outlive the caller's arguments.
    const Contents contents = contentsIn;
    const std::function<void()> callback = callbackIn;
    const std::filesystem::path path = ImagePath(contents._imageFilename);
    engine::Bytes png;
    if (contents._image) png = contents._image->EncodeToRGBPNG();
    log.Info("[SNSShare] Saving temporary file {}", path.string());
    bool written = false;
    // Covers both a missing image and an encoding that gave no bytes; written stays false for
    // either.
    if (png.empty())
        log.Warning("[SNSShare] no picture to share");
    else
        written = engine::Files::TryWriteReplacing(path, png);
    engine::Ref<SNSShare> self(this);
    auto done = [self, callback] {
        // The flag is cleared before the callback runs, so the callback itself can start the next
        // share.
        if (SNSShare* share = self.get()) share->_isSharing = false;
        if (callback) callback();
    };
    if (!written) {
        log.Warning("[SNSShare] the picture could not be saved; nothing is shared");
        done();
        co_return;
    }
    engine::ShareRequest request;
    request.imagePath = path;
    request.text = contents._text;
    request.subject = contents._subject;
    // The sheet calls back once, also when it fails.
    auto called = std::make_shared<bool>(false);
    // Copies of this handler share the one bool, so a second call through any copy is ignored.
    engine::ShareSheet::Main().Share(request, [called, done] {
        if (*called) return;
        *called = true;
        done();
    });
    co_return;
}

}  // namespace morvella
