#pragma once
// The contact phase a level object's animator reacts to.

namespace morvella {

enum class CollisionType { Enter = 0, Exit = 1, Either = 2 };

}  // namespace morvella
