#pragma once
// Which moment of a character a character sound belongs to.

namespace morvella {

enum class CharacterSEType {
    FallingUp = 0,
    FallingDown = 1,
    Attach = 2,
    InMouth = 3,
    MissMouth = 4,
};

}  // namespace morvella
