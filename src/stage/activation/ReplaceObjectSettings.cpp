/*
 * Finds names and templates by their position in a list of pairs, and draws random positions to
 * look up in it.
 */
#include "stage/activation/ReplaceObjectSettings.h"

#include "engine/core/Random.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_ASSET(ReplaceObjectSettings);

std::vector<std::string> ReplaceObjectSettings::GetNames() const {
    std::vector<std::string> names;
    names.reserve(_replacePairs.size());
    for (const ObjectPair& p : _replacePairs) names.push_back(p.name);
    return names;
}

std::string ReplaceObjectSettings::GetNameAt(int index) const {
    // The range test comes before the cast to size_t, which would turn a negative index into a
    // huge one.
    if (index < 0 || index >= static_cast<int>(_replacePairs.size())) return "out of range";
    return _replacePairs[static_cast<size_t>(index)].name;
}

std::shared_ptr<engine::Template> ReplaceObjectSettings::GetObjectAt(int index) const {
    if (index < 0 || index >= static_cast<int>(_replacePairs.size())) return nullptr;
    return _replacePairs[static_cast<size_t>(index)].pair;
}

int ReplaceObjectSettings::GetRandomIndex() const {
    // The upper bound is exclusive: three pairs give 0, 1 or 2.
    return engine::Random::Range(0, static_cast<int>(_replacePairs.size()));
}

}  // namespace morvella
