#pragma once
// Parallel lists of unique string keys and string values.

#include "core/containers/ParallelDictionary.h"

namespace morvella {

class StringDictionary : public ParallelDictionary<std::string> {};

}  // namespace morvella
