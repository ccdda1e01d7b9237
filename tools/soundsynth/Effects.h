#pragma once
// Effects of the things a falling chain touches: the touchables along the way and the
// giant's face.

#include <string>
#include <vector>

#include "Synth.h"

namespace soundsynth {

struct NamedEffect {
    std::string name;  // file name under assets/sounds/se
    Buffer (*make)();
};

std::vector<NamedEffect> TouchEffects();

}  // namespace soundsynth
