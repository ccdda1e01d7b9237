/*
 * Joins the path as plain text on each call; creates no file.
 */
#include "core/runtime/MVDefine.h"

#include "engine/platform/Files.h"

namespace morvella {

std::string MVDefine::screenShotFilePath() {
    return engine::Files::DataFolder().string() + "/" + screenShotFileName;
}

}  // namespace morvella
