#pragma once
// The rank-change notice of a statistic or a stage leaderboard. Here it is still the plain
// form and shows no ranks.

#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class NotificationUpForm : public BaseAnimationForm {};

}  // namespace morvella
