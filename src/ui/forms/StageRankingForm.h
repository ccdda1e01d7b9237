#pragma once
// The leaderboard of one stage. Here the form is still the plain form.

#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class StageRankingForm : public BaseAnimationForm {};

}  // namespace morvella
