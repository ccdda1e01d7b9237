#pragma once
// The stage's tutorial panels, by what they teach; the index into the tutorial holder.

namespace morvella {

enum class TutorialKind { Move = 0, Connection = 1, Item = 2, Boost = 3, Combo = 4, Obstacle = 5 };

}  // namespace morvella
