#pragma once
// Addresses of the packaged, read-only asset folder as each platform opens it. On Linux the
// folder is a plain folder and its address a plain path; the other forms are kept for the
// platforms they belong to.

#include <string>

namespace morvella::ABL {

class StreamingAssetsPath {
public:
    /// The packaged asset folder's absolute path, without a trailing "/".
    static std::string GetPackagedPath();

    /// The Android form: "jar:file://" + path + "!/assets/".
    static std::string GetPath();
    static std::string GetRootPathOnAndroid();
    /// path + "/".
    static std::string GetRootPathOnLinux();
    static std::string GetRootPathOnEditor();
    static std::string GetRootPathOnStandaloneWin();
    static std::string GetRootPathOnStandaloneOSX();
    static std::string GetRootPathOniOS();
    /// "file:///" + path + "/".
    static std::string GetRootPathOnSwitch();
    static std::string GetRootPathOnPS4();
    static std::string GetRootPathOnXboxOne();
    /// "file://" + path + "/".
    static std::string GetStandardPath();
};

}  // namespace morvella::ABL
