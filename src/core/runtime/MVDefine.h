#pragma once
// Fixed strings of the older screenshot feature; nothing reads them.

#include <string>

namespace morvella {

class MVDefine {
public:
    static constexpr const char* userAgent = "Android";
    static constexpr const char* screenShotFileName = "image.png";
    /// The data folder, "/" and the file name.
    static std::string screenShotFilePath();
};

}  // namespace morvella
