#pragma once
// Engine-private: the render module, made on first use by any camera, renderer or display
// call. Owns the display, keeps the cameras, renderers and screen drawers, and runs a frame's
// drawing (see Render.h). Textures reach the device renderer through it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/render/Display.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"

struct SDL_Texture;

namespace engine {

class Camera;
class Renderer;
class RenderTexture;
class Material;
class IScreenDrawer;

class RenderModule final : public EngineModule {
public:
    RenderModule();
    ~RenderModule() override;

    /// The running engine's module, made (and the display opened) on first use.
    static RenderModule& Get();
    /// The open module, or nullptr; never makes one.
    static RenderModule* Current();
    /// Changes whenever the device renderer is replaced; device textures of another generation are gone.
    static std::uint64_t generation();
    /// Textures call this before their pixels change or they die, so that draws queued with them
    /// go out first.
    static void BeforeTextureChange(const Texture* texture);

    void Render() override;
    void EndFrame() override;
    /// Graphics::RequestPicture.
    void RequestPicture() { _pictureRequested = true; }
    /// Makes the screen's picture now if this frame's drawing skipped it (a read-back asks).
    void EnsureScreenPicture();
    /// A new size for the open display (Screen::Configure).
    void Reconfigure(const DisplayOptions& options);

    Display& display() { return *_display; }
    DrawContext& context() { return _context; }
    RenderStats stats() const { return _stats; }
    /// A camera pass or the screen pass is under way.
    bool drawing() const { return _drawing; }

    void AddRenderer(Renderer* renderer);
    void RemoveRenderer(Renderer* renderer);
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    const std::vector<Camera*>& cameras() const { return _cameras; }
    /// Active, enabled cameras: render-texture ones by depth, then the screen's by depth.
    void CollectDrawOrder(std::vector<Camera*>& out) const;
    void AddScreenDrawer(IScreenDrawer* drawer);
    void RemoveScreenDrawer(IScreenDrawer* drawer);

    /// Camera::Render.
    void RenderCameraNow(Camera& camera);
    void Blit(Texture& source, RenderTexture* destination, const Material* material);
    /// Points SDL at a render texture (null: the screen), flushing what is queued.
    void SetTarget(RenderTexture* target);

private:
    struct Entry {
        Renderer* renderer;
        Rect bounds;
        bool unbounded;
        std::uint32_t layerBit;
        int sortingValue;
        int sortingOrder;
        float z;
        std::int64_t id;
    };
    /// The renderers to draw, sorted; with `judgeVisibility`, visibility changes are noted too.
    void BuildEntries(bool judgeVisibility);
    void SortEntries();
    static bool DrawsFirst(const Entry& a, const Entry& b);
    /// Whether this frame's drawing makes the screen's picture.
    bool WantsScreenPicture() const;
    /// What drawing the screen's cameras and drawers would keep up, without the pixels.
    void SkipScreenPicture();
    void DrawCamera(Camera& camera);
    void DrawCameraInto(Camera& camera, RenderTexture* target, const Rect& pixelRect);
    /// Whether the opaque places of the renderers a camera draws cover `area` (rows from the top).
    bool CoveredOpaquely(const RectInt& area, std::uint32_t mask, const Rect& view);
    void DrawScreenPass();
    void DispatchVisibility();

    std::unique_ptr<Display> _display;
    DrawContext _context;
    std::vector<Renderer*> _renderers;
    // Each registered renderer's place in the last sorted entries (-1: none yet), by registry index.
    std::vector<int> _lastRanks;
    std::vector<Camera*> _cameras;
    std::vector<IScreenDrawer*> _screenDrawers;
    // Reused every frame.
    std::vector<Entry> _entries;
    std::vector<std::pair<int, int>> _coverRows;  // scratch of CoveredOpaquely
    std::vector<Entry> _sorted;
    std::vector<int> _slots;
    std::vector<Camera*> _drawOrder;
    std::vector<IScreenDrawer*> _drawersSnapshot;
    struct View {
        Rect rect;
        std::uint32_t mask;
    };
    std::vector<View> _views;
    struct Notice {
        Ref<Renderer> renderer;
        bool visible;
    };
    std::vector<Notice> _notices;
    std::shared_ptr<RenderTexture> _effectTexture;
    RenderTexture* _currentTarget = nullptr;
    RenderTexture* _effectTarget = nullptr;
    Rect _effectDestination;
    bool _inEffect = false;
    bool _drawing = false;
    bool _pictureRequested = false;
    /// The screen holds an older frame than the last one drawn (its picture was skipped).
    bool _screenStale = false;
    int _drawEvery = 1;
    RenderStats _stats;
};

}  // namespace engine
