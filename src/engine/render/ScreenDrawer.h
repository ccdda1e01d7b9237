#pragma once
// Something drawn straight onto the screen after every camera (screen-space UI, fades, the
// touch effect): register with Graphics::AddScreenDrawer and unregister before it dies.
// Drawers go in ascending screenOrder, ties in registration order. Screen captures of the
// whole screen include them; camera captures do not.

namespace engine {

class DrawContext;

class IScreenDrawer {
public:
    virtual ~IScreenDrawer() = default;
    virtual int screenOrder() const { return 0; }
    /// `context` has no camera: positions are screen pixels from the bottom-left.
    virtual void DrawScreen(DrawContext& context) = 0;
    /// Instead of DrawScreen, in a frame whose picture is not made.
    virtual void DrawSkipped() {}
};

}  // namespace engine
