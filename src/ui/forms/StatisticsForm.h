#pragma once
// The player's local play statistics, printed on a receipt. Here the form is still the plain form.

#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class StatisticsForm : public BaseAnimationForm {};

}  // namespace morvella
