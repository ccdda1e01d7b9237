#pragma once
// The map's stage card, opened by a tap on a stage pin: the stage, its best score, thresholds,
// stars and coins, a play button and the stage leaderboard. Here the form is still the plain form.

#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class StageSelectionForm : public BaseAnimationForm {};

}  // namespace morvella
