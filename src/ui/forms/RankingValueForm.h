#pragma once
// The leaderboard value form of the global scene. Here it is still the plain form.

#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class RankingValueForm : public BaseAnimationForm {};

}  // namespace morvella
