#pragma once
// The map's checkpoint card, opened by a tap on a checkpoint pin: the coins it requires and
// either Yes and No or a single button. Here the card is still the plain yes/no dialog.

#include "ui/forms/ConditionForm.h"

namespace morvella {

class CheckpointForm : public ConditionForm {};

}  // namespace morvella
