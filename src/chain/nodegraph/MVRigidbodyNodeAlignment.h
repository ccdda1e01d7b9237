#pragma once
// Pulls a chain of joined node-graph objects into a straight line from a starting node: each
// physics step it walks the graph from there and pushes every node's main body towards its
// place on the line, with forces shaped by the settings' curves.

#include <memory>
#include <optional>
#include <vector>

#include "chain/nodegraph/MVRigidbodyNodeAlignmentSettings.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class MVRigidbodyNode;

/// One pass's line: where it starts, its direction and the place of the node last pushed.
struct AlignmentRec {
    engine::Vector2 origin;
    engine::Vector2 alignmentDirection;
    engine::Vector2 prevTargetPosition;
};

class MVRigidbodyNodeAlignment : public engine::Component {
public:
    void SetStartingNode(MVRigidbodyNode* node);
    MVRigidbodyNode* startingNode() const { return _startingNode.get(); }
    const std::shared_ptr<MVRigidbodyNodeAlignmentSettings>& settings() const { return _settings; }
    void set_settings(std::shared_ptr<MVRigidbodyNodeAlignmentSettings> settings) {
        _settings = std::move(settings);
    }
    bool autoAdjust() const { return _autoAdjust; }
    void set_autoAdjust(bool on) { _autoAdjust = on; }

    /// One pass from `startNode`; nothing without a node, settings or a first step.
    void AdjustLine(MVRigidbodyNode* startNode, const MVRigidbodyNodeAlignmentSettings* settings);
    /// Lists the line's nodes from the starting node.
    void RebuildLink();
    /// The nodes the last RebuildLink listed; none before the first.
    const std::optional<std::vector<engine::Ref<MVRigidbodyNode>>>& list() const { return _list; }

    void Reflect(engine::Reflector& r) override;

protected:
    void FixedUpdate() override;

private:
    int _maxDepth = 200;
    // Nothing reads these two.
    float _forceScale = 1;
    float _maxForceLength = 10;
    std::optional<std::vector<engine::Ref<MVRigidbodyNode>>> _list;
    bool _autoAdjust = true;
    engine::Ref<MVRigidbodyNode> _startingNode;
    std::shared_ptr<MVRigidbodyNodeAlignmentSettings> _settings;
};

}  // namespace morvella
