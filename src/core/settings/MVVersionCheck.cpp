/*
 * Compares the local version with two remote ones and answers with a status. The overload without
 * arguments gathers the version string, the remote settings and both keys, then hands them to the
 * other, which does all the comparing. That one depends only on its arguments, so it can be run
 * with chosen values.
 */
#include "core/settings/MVVersionCheck.h"

#include <string>

#include "core/helpers/MVGlobalUtility.h"
#include "core/settings/GameVersion.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace morvella {
namespace {

const engine::Logger log{"settings"};

}  // namespace

MVVersionCheck::VersionStatus MVVersionCheck::CheckRequireUpdate() {
    const MVGameSettings* settings = MVGameSettings::main();
    std::string minKey = settings ? settings->minVersionKey() : std::string();
    std::string maxKey = settings ? settings->maxVersionKey() : std::string();
    return CheckRequireUpdate(MVGlobalUtility::GetVersionString(), engine::RemoteSettings::Main(), minKey,
                              maxKey);
}

MVVersionCheck::VersionStatus MVVersionCheck::CheckRequireUpdate(std::string_view localVersion,
                                                                 const engine::RemoteSettings& remote,
                                                                 std::string_view minVersionKey,
                                                                 std::string_view maxVersionKey) {
    log.Info("[Local version] {}", localVersion);
    GameVersion local;
    // Without a readable local version there is nothing to compare, so the remote values are not
    // even fetched.
    if (!GameVersion::TryParse(localVersion, local)) return VersionStatus::UpToDate;

    const std::string minText = remote.GetString(minVersionKey);
    log.Info("[Remote min version] {}", minText);
    GameVersion min;
    // The minimum is tested first because a version below it is normally below the maximum too,
    // and would otherwise be reported as BelowMax. A version equal to the minimum passes.
    if (GameVersion::TryParse(minText, min) && min > local) return VersionStatus::BelowMin;

    const std::string maxText = remote.GetString(maxVersionKey);
    log.Info("[Remote max version] {}", maxText);
    GameVersion max;
    // An unreadable maximum drops only the offer of an update; the minimum has been enforced by
    // this point.
    if (!GameVersion::TryParse(maxText, max)) return VersionStatus::UpToDate;
    return max > local ? VersionStatus::BelowMax : VersionStatus::UpToDate;
}

}  // namespace morvella
