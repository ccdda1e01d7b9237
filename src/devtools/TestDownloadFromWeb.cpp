/*
 * Start launches a routine that waits for the loader, so other code polls initialized() to learn
 * when that wait is over.
 */
#include "devtools/TestDownloadFromWeb.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(TestDownloadFromWeb);

void TestDownloadFromWeb::Reflect(engine::Reflector& r) {
    r("loader", _loader)("rootURI", _rootURI)("initialized", _initialized);
}

void TestDownloadFromWeb::Start() {
    StartRoutine(Download());
}

engine::Routine TestDownloadFromWeb::Download() {
    // The root is set before Initialize is called, so the initialisation finds it in place.
    ABL::AssetBundleLoader::SetRootURI(_rootURI);
    engine::RoutineHandle initializing = StartRoutine(ABL::AssetBundleLoader::Initialize());
    co_await initializing;
    _initialized = true;
}

}  // namespace morvella
