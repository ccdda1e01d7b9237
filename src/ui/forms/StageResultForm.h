#pragma once
// The stage's result card, opened once the run's records are saved: the stage, its best score,
// stars and coins, then a play-again button that reloads "Main" and one that goes on to
// "Interlude". Its buttons change the scene, so the show never ends by itself. Here the card
// is still the plain form.

#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class StageResultForm : public BaseAnimationForm {};

}  // namespace morvella
