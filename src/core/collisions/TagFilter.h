#pragma once
// The relays' tag filter: empty passes every collider, otherwise the tag must match exactly.

#include <string>

#include "engine/physics/Collider.h"

namespace morvella {

inline bool PassesTagFilter(const std::string& filterTag, const engine::Collider* other) {
    return filterTag.empty() || (other && other->tag() == filterTag);
}

}  // namespace morvella
