/*
 * Picks a clip from one moment's list and tells whether a clip belongs to the set. A pick from an
 * empty list uses no random draw, while a list of one clip still does, so the sequence for a given
 * seed depends on which lists are filled.
 */
#include "audio/MVCharacterSEObject.h"

#include <algorithm>

#include "audio/SoundRandom.h"
#include "engine/audio/Audio.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_ASSET(MVCharacterSEObject);

std::shared_ptr<engine::AudioClip> MVCharacterSEObject::GetClipAtRandom(const ClipList& list) {
    if (list.empty()) return nullptr;
    // Range leaves out its upper bound: three clips give index 0, 1 or 2. A clip listed twice is
    // twice as likely.
    return list[static_cast<size_t>(SoundRandom::Range(0, static_cast<int>(list.size())))];
}

bool MVCharacterSEObject::Contains(const std::shared_ptr<engine::AudioClip>& clip) const {
    // Clips are compared by pointer, not by content.
    for (const ClipList* list : {&_se_FallingUp, &_se_FallingDown, &_se_Attach, &_se_InMouth, &_se_MissMouth})
        if (std::find(list->begin(), list->end(), clip) != list->end()) return true;
    return false;
}

void MVCharacterSEObject::Reflect(engine::Reflector& r) {
    r("se_FallingUp", _se_FallingUp)("se_FallingDown", _se_FallingDown)("se_Attach", _se_Attach)(
        "se_InMouth", _se_InMouth)("se_MissMouth", _se_MissMouth);
}

}  // namespace morvella
