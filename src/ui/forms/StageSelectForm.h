#pragma once
// The older stage card; nothing in the game shows it. Here the form is still the plain form.

#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class StageSelectForm : public BaseAnimationForm {};

}  // namespace morvella
