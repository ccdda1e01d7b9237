#pragma once
// The remote version check of start-up: the installed version against the newest and the
// lowest allowed versions that the remote settings name under the game settings' keys.
// Whatever does not parse counts as no answer, so the check never fails.

#include <string_view>

namespace engine {
class RemoteSettings;
}

namespace morvella {

class MVVersionCheck {
public:
    enum class VersionStatus {
        UpToDate = 0,
        BelowMax = 1,  ///< a newer version exists; an update may be offered
        BelowMin = 2,  ///< below the lowest allowed version; an update is required
    };

    /// The app's version against RemoteSettings::Main() under MVGameSettings::main()'s keys.
    static VersionStatus CheckRequireUpdate();
    static VersionStatus CheckRequireUpdate(std::string_view localVersion,
                                            const engine::RemoteSettings& remote,
                                            std::string_view minVersionKey, std::string_view maxVersionKey);
};

}  // namespace morvella
