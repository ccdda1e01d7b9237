#pragma once
// The game's credits, printed on a receipt. Here the form is still the plain form.

#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class CreditsForm : public BaseAnimationForm {};

}  // namespace morvella
