#pragma once
// The list of statistic categories of the online leaderboards. Here the form is still the plain form.

#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class RankingColumnForm : public BaseAnimationForm {};

}  // namespace morvella
