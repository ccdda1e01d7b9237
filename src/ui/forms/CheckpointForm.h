#pragma once
// The map's checkpoint card, opened by a tap on a checkpoint pin: the coins it requires and
// either Yes and No or a single button. Here the form is still the plain form.

#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class CheckpointForm : public BaseAnimationForm {};

}  // namespace morvella
