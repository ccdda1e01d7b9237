#pragma once
// Implemented by components that want to know when the renderer on their scene object comes
// into any camera's view or leaves every camera's view. Visibility is worked out once a frame,
// before drawing, from the cameras' view rectangles and culling masks (also headless). A
// renderer starts out invisible; one that is disabled or deactivated becomes invisible
// silently, so it is announced again when it next comes into view.

namespace engine {

class IVisibilityReceiver {
public:
    virtual ~IVisibilityReceiver() = default;
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
};

}  // namespace engine
