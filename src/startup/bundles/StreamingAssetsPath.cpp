/*
 * Builds the asset folder's address in each platform's form. Every form starts from
 * GetPackagedPath, which has no trailing slash, and adds its own prefix and ending. Nothing is
 * cached, so each call works the path out again.
 */
#include "startup/bundles/StreamingAssetsPath.h"

#include <filesystem>

#include "engine/platform/Files.h"

namespace morvella::ABL {

std::string StreamingAssetsPath::GetPackagedPath() {
    std::error_code error;
    // The error-code overload does not throw for a failed lookup; the folder is then used as
    // given, possibly still relative.
    std::filesystem::path folder = std::filesystem::absolute(engine::Files::AssetFolder(), error);
    if (error) folder = engine::Files::AssetFolder();
    // Normalising turns "/game/./assets/" into "/game/assets/", and the loop then cuts the last
    // slash; a bare "/" is kept.
    std::string path = folder.lexically_normal().generic_string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string StreamingAssetsPath::GetPath() {
    return GetRootPathOnAndroid();
}
std::string StreamingAssetsPath::GetRootPathOnAndroid() {
    return "jar:file://" + GetPackagedPath() + "!/assets/";
}
std::string StreamingAssetsPath::GetRootPathOnLinux() {
    return GetPackagedPath() + "/";
}
std::string StreamingAssetsPath::GetRootPathOnEditor() {
    return GetStandardPath();
}
std::string StreamingAssetsPath::GetRootPathOnStandaloneWin() {
    return GetStandardPath();
}
std::string StreamingAssetsPath::GetRootPathOnStandaloneOSX() {
    return GetStandardPath();
}
std::string StreamingAssetsPath::GetRootPathOniOS() {
    return GetStandardPath();
}
std::string StreamingAssetsPath::GetRootPathOnSwitch() {
    return "file:///" + GetPackagedPath() + "/";
}
std::string StreamingAssetsPath::GetRootPathOnPS4() {
    return GetStandardPath();
}
std::string StreamingAssetsPath::GetRootPathOnXboxOne() {
    return GetStandardPath();
}
std::string StreamingAssetsPath::GetStandardPath() {
    return "file://" + GetPackagedPath() + "/";
}

}  // namespace morvella::ABL
