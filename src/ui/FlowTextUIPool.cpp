/*
 * Takes a text from the pool and lets it place itself. The caller need not return it, since the
 * text gives itself back when its time is over.
 */
#include "ui/FlowTextUIPool.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(FlowTextUIPool);

FlowTextUI* FlowTextUIPool::Show(const std::string& text, engine::Vector3 worldPosition) {
    FlowTextUI* flow = GetObject();
    if (flow) flow->Show(text, worldPosition);
    return flow;
}

FlowTextUI* FlowTextUIPool::ShowInsideCamera(const std::string& text, engine::Vector3 worldPosition) {
    FlowTextUI* flow = GetObject();
    if (flow) flow->ShowInsideCamera(text, worldPosition);
    return flow;
}

}  // namespace morvella
