/*
 * Gives the button an empty click handler at start, so a click has no effect through this
 * component.
 */
#include "devtools/AdsTest.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(AdsTest);

void AdsTest::Reflect(engine::Reflector& r) {
    r("_playButton", _playButton);
}

void AdsTest::Start() {
    if (engine::Button* button = _playButton.get()) button->onClick().AddListener([] {});
}

}  // namespace morvella
