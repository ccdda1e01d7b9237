#pragma once
// One splash screen of start-up, made from its template and shown once. The base's show
// ends at once.

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace morvella {

class BaseSplashScreen : public engine::Component {
public:
    /// Run it on the caller's component; start-up goes on when it ends.
    virtual engine::Routine Show();
};

}  // namespace morvella
