#pragma once
// The leaderboard of one statistic category. Here the form is still the plain form.

#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class UniqueRankingForm : public BaseAnimationForm {};

}  // namespace morvella
