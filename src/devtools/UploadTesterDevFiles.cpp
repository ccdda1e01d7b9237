/*
 * Puts a small text file in the data folder on waking, creating its parent folders as needed.
 */
#include "devtools/UploadTesterDevFiles.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(UploadTesterDevFiles);

void UploadTesterDevFiles::Reflect(engine::Reflector& r) {
    r("filePath", _filePath)("text", _text);
}

void UploadTesterDevFiles::Awake() {
    const std::filesystem::path relative(_filePath);
    // Normalising comes first so that inner steps count: "a/../../x" becomes "../x" and is
    // refused, while "a/../b" becomes "b" and passes. A name such as "..notes" is refused too.
    if (_filePath.empty() || relative.is_absolute() || relative.lexically_normal().string().starts_with(".."))
        return;
    const std::filesystem::path file = engine::Files::DataFolder() / relative;
    // An existing file keeps its content, even if _text differs.
    if (engine::Files::Exists(file)) return;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (!engine::Files::TryWriteReplacing(file, _text))
        engine::Logger{"devtools"}.Warning("UploadTesterDevFiles: cannot write {}", file.string());
}

}  // namespace morvella
