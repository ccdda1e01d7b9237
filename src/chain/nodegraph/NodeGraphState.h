#pragma once
// Private to the node graph: the state its static operations keep for the whole run, across
// scene changes. It belongs to the running engine (one per process in the game, a fresh one
// per engine in tests).

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "chain/nodegraph/MVRigidbodyNodeRequest.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/scene/Object.h"

namespace morvella {

class MVGameObjectBase;
class MVRigidbodyNodeRelay;

/// Listeners called in the order they were added; each keeps its id for removal.
template <class... Args>
class NodeGraphListeners {
public:
    int Add(std::function<void(Args...)> listener) {
        _entries.emplace_back(++_lastId, std::move(listener));
        return _lastId;
    }
    void Remove(int id) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it)
            if (it->first == id) {
                _entries.erase(it);
                return;
            }
    }
    bool empty() const { return _entries.empty(); }
    void Raise(Args... args) const {
        // A listener may add or remove listeners: call a copy.
        const auto entries = _entries;
        for (const auto& [id, listener] : entries) listener(args...);
    }

private:
    std::vector<std::pair<int, std::function<void(Args...)>>> _entries;
    int _lastId = 0;
};

struct NodeGraphState final : engine::EngineModule {
    static NodeGraphState& Current() {
        return *engine::Engine::Current().GetOrCreateModule<NodeGraphState>();
    }

    /// Solved requests kept for inspection: the latest this many.
    static constexpr std::size_t kSolvedRequestsKept = 256;

    // TransformToMVGameObjectMap: keyed by the transform's scene object.
    std::unordered_map<engine::InstanceId, engine::Ref<MVGameObjectBase>> objectMap;

    // MVConnectionSolver.
    std::vector<std::shared_ptr<MVRigidbodyNodeRequest>> requests;
    std::deque<std::shared_ptr<MVRigidbodyNodeRequest>> solvedRequests;
    std::unordered_map<engine::InstanceId, engine::Ref<MVRigidbodyNodeRelay>> nodeRelayMap;
    NodeGraphListeners<const MVRigidbodyNodeRequest&> onConnectionRequestSolved;
    NodeGraphListeners<const MVRigidbodyNodeRequest&> onDisconnectionRequestSolved;
};

}  // namespace morvella
