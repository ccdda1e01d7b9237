#pragma once
// Size of the money particle burst of a score.

namespace morvella {

enum class ParticleEffectType : int { None = 0, Small = 1, Medium = 2, Large = 3 };

}  // namespace morvella
