#include "devtools/TestMoviePlayer.h"

#include <filesystem>
#include <system_error>

#include "engine/scene/Asset.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(TestMoviePlayer);
MV_REGISTER_METHOD(TestMoviePlayer, Play);

// Play reads _assetPath afresh on each call, so a changed value counts from the next call.
void TestMoviePlayer::Reflect(engine::Reflector& r) {
    r("_assetPath", _assetPath);
}

void TestMoviePlayer::Play() {
    // With an error_code a failed lookup is reported here instead of thrown.
    std::error_code error;
    (void)std::filesystem::exists(std::filesystem::path(engine::Assets::root()) / _assetPath, error);
}

}  // namespace morvella
