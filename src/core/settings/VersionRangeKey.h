#pragma once
// The remote-settings keys of the newest (`max`) and the lowest allowed (`min`) app versions.

#include <string>

#include "engine/scene/ReflectIO.h"

namespace morvella {

struct VersionRangeKey {
    std::string max;
    std::string min;

    void Reflect(engine::Reflector& r) { r("max", max)("min", min); }
};

}  // namespace morvella
