#pragma once
// The map's settings dialog: language, sounds, notices, tutorials, analytics consent, credits
// and version. Here the form is still the plain form.

#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class OptionForm : public BaseAnimationForm {};

}  // namespace morvella
