#pragma once
// Style of the on-screen number of a score; None shows none.

namespace morvella {

enum class PopupEffectType : int { None = 0, Small = 1, Medium = 2, Large = 3, Rare = 4, Negative = 5 };

}  // namespace morvella
