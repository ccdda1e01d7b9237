#pragma once
// Shares a picture through the system share sheet: writes it as a PNG into the data folder's
// "share" folder and hands that file with the subject and text to `engine::ShareSheet`. All
// of it happens when the share starts, so the callback has come and the next share may start
// by the time `StartShare` returns; a failed write or sheet still calls back.
//
//   {"type": "SNSShare"}

#include <filesystem>
#include <string>

#include "engine/routines/Routine.h"
#include "online/BaseSNSShare.h"

namespace morvella {

class SNSShare : public BaseSNSShare {
public:
    static constexpr std::string_view kDefaultImageFilename = "MorvellaShareImage.png";

    void StartShare(const Contents& contents, std::function<void()> callback) override;
    /// From the start of a share until its callback.
    bool isSharing() const { return _isSharing; }

    /// Where a share with `imageFilename` writes its picture: the data folder's "share" folder
    /// and the name when it is a plain file name, else the default name (with a warning).
    static std::filesystem::path ImagePath(const std::string& imageFilename);

private:
    engine::Routine ShareRoutine(const Contents& contents, const std::function<void()>& callback);

    bool _isSharing = false;
};

}  // namespace morvella
