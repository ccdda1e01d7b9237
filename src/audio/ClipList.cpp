/*
 * Picks a clip from a list with one random draw.
 */
#include "audio/ClipList.h"

#include "engine/audio/Audio.h"
#include "engine/core/Random.h"

namespace morvella::Tolvane {

std::shared_ptr<engine::AudioClip> ClipList::SelectClip() const {
    // Tested before the draw, because an empty list has no index to pick.
    if (items.empty()) return nullptr;
    return items[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(items.size())))];
}

void ClipList::Reflect(engine::Reflector& r) {
    r("items", items);
}

}  // namespace morvella::Tolvane
