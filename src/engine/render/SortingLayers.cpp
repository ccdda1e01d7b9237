/*
 * Keeps one process-wide list of layer names and turns a name into its index, which serves as the
 * drawing rank. SetNames replaces the list and raises the version, so an index taken earlier holds
 * only while version() is unchanged.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

namespace engine {
namespace {

const Logger log{"render"};

struct LayerState {
    std::vector<std::string> names{"Default"};
    std::set<std::string, std::less<>> warned;
    int version = 0;
};

LayerState& State() {
    static LayerState state;
    return state;
}

}  // namespace

void SortingLayers::SetNames(std::vector<std::string> backToFront) {
    LayerState& state = State();
    // {"Back", "Front"} becomes Default 0, Back 1, Front 2; a list that already places "Default"
    // keeps its order.
    if (std::find(backToFront.begin(), backToFront.end(), "Default") == backToFront.end())
        backToFront.insert(backToFront.begin(), "Default");
    state.names = std::move(backToFront);
    state.warned.clear();
    ++state.version;
}

const std::vector<std::string>& SortingLayers::names() {
    return State().names;
}

int SortingLayers::ValueOf(std::string_view name) {
    LayerState& state = State();
    for (size_t i = 0; i < state.names.size(); ++i)
        if (state.names[i] == name) return static_cast<int>(i);
    if (state.warned.find(name) == state.warned.end()) {
        state.warned.emplace(name);
        log.Warning("no sorting layer '{}'; drawing it in \"Default\"", name);
    }
    // SetNames keeps "Default" in the list, so this search finds it.
    auto it = std::find(state.names.begin(), state.names.end(), "Default");
    return static_cast<int>(it - state.names.begin());
}

int SortingLayers::version() {
    return State().version;
}

}  // namespace engine
