/*
 * Turns the registered renderers, cameras and screen drawers into a frame's picture through one
 * shared DrawContext and one Display. Render runs the hooks, orders the cameras, builds a list of
 * entries with their visibility, sorts it, draws each camera from it, then runs the screen pass
 * and sends the visibility notices last. The entry list, context and effect texture are reused by
 * every path, so the _drawing flag keeps a second camera draw or an unrelated Blit from starting
 * inside a running one. A frame whose screen picture is skipped can still be drawn later on
 * request by EnsureScreenPicture.
 */
#include "engine/render/RenderModule.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraImageEffect.h"
#include "engine/render/DebugLineDrawing.h"
#include "engine/render/Material.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenDrawer.h"
#include "engine/render/TiledQuad.h"
#include "engine/render/VisibilityReceiver.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

const Logger log{"render"};
RenderModule* g_module = nullptr;
// Goes up whenever a module is made or destroyed or the display is resized, so a holder of device
// textures can compare it with a remembered value to tell that its texture is stale.
std::uint64_t g_generation = 1;

// Texture cameras go first so that screen cameras can show this frame's contents of those
// textures. Equal depths return false both ways, which lets the stable sort keep registration
// order.
bool DrawsBefore(const Camera* a, const Camera* b) {
    bool aTexture = a->targetTexture() != nullptr, bTexture = b->targetTexture() != nullptr;
    if (aTexture != bTexture) return aTexture;
    return a->depth() < b->depth();
}

}  // namespace

// The instance id settles the last tie, so entries that agree in everything else keep the same
// order from frame to frame even though std::sort is not stable.
bool RenderModule::DrawsFirst(const Entry& a, const Entry& b) {
    if (a.sortingValue != b.sortingValue) return a.sortingValue < b.sortingValue;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.z != b.z) return a.z > b.z;
    return a.id < b.id;
}

RenderModule::RenderModule() {
    if (g_module) log.Error("a second render module was made while one is open");
    g_module = this;
    ++g_generation;
    _display = std::make_unique<Display>(Screen::options());
    _drawEvery = std::max(0, Screen::options().drawEvery);
    _entries.reserve(1024);
    _renderers.reserve(1024);
    _notices.reserve(64);
}

// Renderers and cameras can outlive the module, so their back pointers are cleared here. The
// effect texture must go before the display, whose SDL renderer owns its device texture.
RenderModule::~RenderModule() {
    for (Renderer* r : _renderers) {
        r->_module = nullptr;
        r->_registryIndex = -1;
    }
    for (Camera* c : _cameras) c->_module = nullptr;
    _effectTexture.reset();
    ++g_generation;  // our device textures go with the renderer
    _display.reset();
    if (g_module == this) g_module = nullptr;
}

RenderModule& RenderModule::Get() {
    return *Engine::Current().GetOrCreateModule<RenderModule>();
}

// Unlike Get, this never creates a module and returns null when none is open.
RenderModule* RenderModule::Current() {
    return g_module;
}

std::uint64_t RenderModule::generation() {
    return g_generation;
}

// Batched triangles still waiting to be drawn would otherwise pick up the new pixels, so they are
// flushed first. A texture the batch does not use costs no flush.
void RenderModule::BeforeTextureChange(const Texture* texture) {
    if (g_module && g_module->_context.Uses(texture)) g_module->_context.Flush();
}

// The drawing interval is taken at once, with negative values clamped to 0. An unchanged size
// returns early, which keeps the device textures and the generation as they are.
void RenderModule::Reconfigure(const DisplayOptions& options) {
    _drawEvery = std::max(0, options.drawEvery);
    if (options.width == _display->width() && options.height == _display->height()) return;
    _effectTexture.reset();
    _display->Resize(options.width, options.height);
    ++g_generation;
}

// _lastRanks runs parallel to _renderers, so both must grow and shrink together. A rank of -1
// marks a renderer that has not been sorted yet.
void RenderModule::AddRenderer(Renderer* renderer) {
    renderer->_module = this;
    renderer->_registryIndex = static_cast<int>(_renderers.size());
    _renderers.push_back(renderer);
    _lastRanks.push_back(-1);
}

// Removal fills the gap with the last element in constant time: taking index 1 out of 4 moves
// index 3 to 1, along with its rank. The renderer's own index is reset only at the end, because
// when it is itself the last one, the move writes its index again. A stale or foreign index leaves
// everything untouched.
void RenderModule::RemoveRenderer(Renderer* renderer) {
    int index = renderer->_registryIndex;
    if (index < 0 || index >= static_cast<int>(_renderers.size()) || _renderers[index] != renderer) return;
    _renderers[index] = _renderers.back();
    _renderers[index]->_registryIndex = index;
    _renderers.pop_back();
    _lastRanks[index] = _lastRanks.back();
    _lastRanks.pop_back();
    renderer->_registryIndex = -1;
    renderer->_module = nullptr;
}

void RenderModule::AddCamera(Camera* camera) {
    camera->_module = this;
    _cameras.push_back(camera);
}

// The draw order holds raw pointers between passes, so the camera has to leave that list as well.
void RenderModule::RemoveCamera(Camera* camera) {
    std::erase(_cameras, camera);
    std::erase(_drawOrder, camera);
    camera->_module = nullptr;
}

void RenderModule::CollectDrawOrder(std::vector<Camera*>& out) const {
    out.clear();
    for (Camera* camera : _cameras)
        if (camera->isActiveAndEnabled()) out.push_back(camera);
    // Insertion sort: stable and allocation-free for the few cameras a scene has.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && DrawsBefore(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

// Null and repeated additions are ignored, so a drawer is called once per screen pass.
void RenderModule::AddScreenDrawer(IScreenDrawer* drawer) {
    if (drawer && std::find(_screenDrawers.begin(), _screenDrawers.end(), drawer) == _screenDrawers.end())
        _screenDrawers.push_back(drawer);
}

void RenderModule::RemoveScreenDrawer(IScreenDrawer* drawer) {
    std::erase(_screenDrawers, drawer);
}

// The flush comes before the switch because queued geometry belongs to the old target. A null
// target means the screen picture.
void RenderModule::SetTarget(RenderTexture* target) {
    SDL_Renderer* renderer = _display->renderer();
    if (!renderer) return;
    _context.Flush();
    SDL_SetRenderTarget(renderer, target ? target->DeviceTexture() : nullptr);
    _currentTarget = target;
}

// With judgeVisibility set, this reads _drawOrder, updates the visible flags and queues notices
// for changes, but leaves the entries unsorted so that Render can skip the sort when nothing is
// drawn. Without it, no notices are queued and the entries come out sorted. In both modes the list
// also holds drawable renderers no camera sees; each camera filters for itself.
void RenderModule::BuildEntries(bool judgeVisibility) {
    _entries.clear();
    _views.clear();
    if (judgeVisibility && _drawOrder.empty()) {
        // No camera is on: nothing is drawn and nothing is seen.
        for (Renderer* r : _renderers) {
            if (!r->_isVisible) continue;
            r->_isVisible = false;
            if (r->isActiveAndEnabled()) _notices.push_back({Ref<Renderer>(r), false});
        }
        return;
    }
    if (judgeVisibility)
        for (Camera* camera : _drawOrder) _views.push_back({camera->worldViewRect(), camera->cullingMask()});
    for (Renderer* r : _renderers) {
        if (!r->isActiveAndEnabled()) {
            r->_isVisible = false;  // silently: it is announced again when it next shows
            continue;
        }
        Entry e{};
        e.renderer = r;
        e.unbounded = r->ignoresBounds();
        // Unbounded renderers are never asked for bounds. The others count as undrawable when they
        // cannot give any.
        bool drawable = e.unbounded || r->TryGetBounds(e.bounds);
        int layer = r->sceneObject()->layer();
        // Layer 5 gives the bit 0x20. A layer outside 0 to 31 gives no bit, which matches no
        // culling mask, and also avoids an undefined shift.
        e.layerBit = layer >= 0 && layer < 32 ? 1u << layer : 0u;
        if (judgeVisibility) {
            bool visible = false;
            if (drawable)
                for (const View& view : _views)
                    if ((view.mask & e.layerBit) && (e.unbounded || view.rect.Overlaps(e.bounds))) {
                        visible = true;
                        break;
                    }
            // Only a change is announced. A renderer that has lost its bounds still gets here, so
            // it is reported as invisible before being dropped from the list below.
            if (visible != r->_isVisible) {
                r->_isVisible = visible;
                _notices.push_back({Ref<Renderer>(r), visible});
            }
        }
        if (!drawable) continue;
        e.sortingValue = r->SortingValue();
        e.sortingOrder = r->sortingOrder();
        e.z = r->transform().position().z;
        e.id = r->GetInstanceID();
        _entries.push_back(e);
    }
    if (!judgeVisibility) SortEntries();
}

void RenderModule::SortEntries() {
    // Last frame's order first: when nothing moved in depth it is already this frame's, which
    // one walk shows, and the sort is skipped. Renderers new to the order go after the rest.
    const size_t n = _entries.size();
    // Slot r receives the index of the entry that had rank r last time. With entries A, B, C of
    // ranks 2, -1, 0, the slots become C, empty, A and B is a newcomer; _sorted goes from B to B,
    // C, A and is rotated to C, A, B.
    _slots.assign(n, -1);
    _sorted.clear();
    for (size_t i = 0; i < n; ++i) {
        const int rank = _lastRanks[static_cast<size_t>(_entries[i].renderer->_registryIndex)];
        // Ranks are not always a clean sequence: a renderer that sat out some frames keeps its old
        // rank, which may now be past the end or already taken. Such entries are treated as
        // newcomers.
        if (rank >= 0 && static_cast<size_t>(rank) < n && _slots[static_cast<size_t>(rank)] < 0)
            _slots[static_cast<size_t>(rank)] = static_cast<int>(i);
        else
            _sorted.push_back(_entries[i]);
    }
    const size_t newcomers = _sorted.size();
    for (int slot : _slots)
        if (slot >= 0) _sorted.push_back(_entries[static_cast<size_t>(slot)]);
    std::rotate(_sorted.begin(), _sorted.begin() + static_cast<std::ptrdiff_t>(newcomers), _sorted.end());
    _entries.swap(_sorted);
    if (!std::is_sorted(_entries.begin(), _entries.end(), DrawsFirst))
        std::sort(_entries.begin(), _entries.end(), DrawsFirst);
    for (size_t i = 0; i < n; ++i)
        _lastRanks[static_cast<size_t>(_entries[i].renderer->_registryIndex)] = static_cast<int>(i);
}

// An interval of 3 draws frames 0, 3, 6 and so on, while 0 draws only on request. A window or a
// pending request overrides the interval.
bool RenderModule::WantsScreenPicture() const {
    if (_pictureRequested || _display->windowed() || _drawEvery == 1) return true;
    return _drawEvery > 1 && Engine::Current().clock().frameCount % _drawEvery == 0;
}

// Without an SDL renderer, nothing runs beyond resetting the counters, not even the BeforeRender
// hooks or visibility.
void RenderModule::Render() {
    _stats = {};
    _context._drawCalls = 0;
    if (!_display->renderer()) return;
    _drawing = true;
    for (size_t i = 0; i < _renderers.size(); ++i)
        if (_renderers[i]->isActiveAndEnabled()) _renderers[i]->BeforeRender();
    CollectDrawOrder(_drawOrder);
    BuildEntries(true);
    // Cameras feeding render textures draw whatever becomes of the screen's picture.
    const bool screen = WantsScreenPicture();
    // Visibility does not depend on order, so the sort is needed only when the screen or some
    // texture camera will draw.
    bool anyDrawn = screen;
    for (Camera* camera : _drawOrder) anyDrawn = anyDrawn || camera->targetTexture();
    if (anyDrawn) SortEntries();
    for (size_t i = 0; i < _drawOrder.size(); ++i)
        if (screen || _drawOrder[i]->targetTexture()) DrawCamera(*_drawOrder[i]);
    if (screen)
        DrawScreenPass();
    else
        SkipScreenPicture();
    SetTarget(nullptr);
    _drawing = false;
    // Remembered so that EnsureScreenPicture can produce the skipped picture if something asks for
    // it.
    _screenStale = !screen;
    _stats.screenDrawn = screen;
    _stats.drawCalls = _context._drawCalls;
    // Sent after _drawing is cleared, so receivers may call Camera::Render or Blit themselves.
    DispatchVisibility();
}

// Applies the same mask and bounds test as drawing would, so DrawSkipped reaches the renderers
// that would have been drawn, once per screen camera showing them.
void RenderModule::SkipScreenPicture() {
    for (Camera* camera : _drawOrder) {
        if (camera->targetTexture()) continue;
        Rect view = camera->worldViewRect();
        std::uint32_t mask = camera->cullingMask();
        for (const Entry& e : _entries)
            if ((mask & e.layerBit) && (e.unbounded || view.Overlaps(e.bounds))) e.renderer->DrawSkipped();
    }
    // Iterates over a copy because a callback may add or remove drawers. The search in the live
    // list drops those removed meanwhile, and added ones wait for the next pass.
    _drawersSnapshot = _screenDrawers;
    for (IScreenDrawer* drawer : _drawersSnapshot)
        if (std::find(_screenDrawers.begin(), _screenDrawers.end(), drawer) != _screenDrawers.end())
            drawer->DrawSkipped();
}

// Draws the scene as it stands now, without BeforeRender, visibility notices or texture cameras,
// since Render has already dealt with those. It does nothing when the picture is current or a draw
// is under way.
void RenderModule::EnsureScreenPicture() {
    if (!_screenStale || _drawing || !_display->renderer()) return;
    _screenStale = false;
    _drawing = true;
    CollectDrawOrder(_drawOrder);
    BuildEntries(false);
    for (size_t i = 0; i < _drawOrder.size(); ++i)
        if (!_drawOrder[i]->targetTexture()) DrawCamera(*_drawOrder[i]);
    DrawScreenPass();
    SetTarget(nullptr);
    _drawing = false;
}

// A picture request lasts until this point, so it has to be made again for a later frame.
void RenderModule::EndFrame() {
    _pictureRequested = false;
    _display->Present();
}

// Draws the one camera into its own target, whether or not it is enabled. A nested call is refused
// because it would rebuild the entry list the outer draw is walking.
void RenderModule::RenderCameraNow(Camera& camera) {
    if (_drawing) {
        log.Warning("Camera::Render was called while drawing; ignored");
        return;
    }
    if (!_display->renderer()) return;
    _drawing = true;
    BuildEntries(false);
    DrawCamera(camera);
    SetTarget(nullptr);
    _drawing = false;
}

// Only the first active image effect on the camera's object is used. With one, the camera draws
// into the shared effect texture at the viewport's size, and the effect is then responsible for
// copying the result to the target.
void RenderModule::DrawCamera(Camera& camera) {
    RenderTexture* target = camera.targetTexture().get();
    Rect place = camera.pixelRect();
    ICameraImageEffect* effect = nullptr;
    for (auto& component : camera.sceneObject()->components()) {
        auto* candidate = dynamic_cast<ICameraImageEffect*>(component.get());
        if (candidate && component->isActiveAndEnabled()) {
            effect = candidate;
            break;
        }
    }
    if (!effect) {
        DrawCameraInto(camera, target, place);
        return;
    }
    // Rounded to whole pixels and kept at 1 or more, so a viewport 640.4 wide gives 640 and an
    // empty one still gives a valid texture.
    int w = std::max(1, static_cast<int>(std::lround(place.width)));
    int h = std::max(1, static_cast<int>(std::lround(place.height)));
    if (!_effectTexture)
        _effectTexture = std::make_shared<RenderTexture>(w, h);
    else
        _effectTexture->Resize(w, h);
    DrawCameraInto(camera, _effectTexture.get(), Rect{0, 0, static_cast<float>(w), static_cast<float>(h)});
    // Flushes the camera's drawing and unbinds the effect texture, which is about to be read as a
    // source.
    SetTarget(nullptr);
    bool wasInEffect = _inEffect;
    // Opens Blit to the effect while _drawing is still set, and tells it where the camera's
    // viewport lies in the final target.
    _inEffect = true;
    _effectTarget = target;
    _effectDestination = place;
    effect->OnRenderImage(*_effectTexture, target);
    _inEffect = wasInEffect;
}

// Only places spanning the full width count, so two half-width ones side by side do not. For an
// area of rows 0 to 100, places 0-40 and 40-100 cover it, while 0-40 and 50-100 stop at the gap
// and give false. The context must already have begun, as the renderers are asked for their place
// in it.
bool RenderModule::CoveredOpaquely(const RectInt& area, std::uint32_t mask, const Rect& view) {
    // Places as wide as the area, their rows: covered when they leave no row of it out.
    std::vector<std::pair<int, int>>& rows = _coverRows;
    rows.clear();
    RectInt place;
    for (const Entry& e : _entries)
        if ((mask & e.layerBit) && (e.unbounded || view.Overlaps(e.bounds)) &&
            e.renderer->OpaquePlace(_context, place) && place.x <= area.x &&
            place.x + place.width >= area.x + area.width)
            rows.emplace_back(place.y, place.y + place.height);
    std::sort(rows.begin(), rows.end());
    int reached = area.y;
    for (const auto& [from, to] : rows) {
        if (from > reached) break;
        reached = std::max(reached, to);
    }
    return reached >= area.y + area.height;
}

// Needs sorted entries. The debug lines test the camera's own target rather than the one passed
// in, so a screen camera drawing into the effect texture still gets them, provided its mask holds
// layer 0.
void RenderModule::DrawCameraInto(Camera& camera, RenderTexture* target, const Rect& place) {
    if (target && !target->DeviceTexture()) return;
    SetTarget(target);
    int width = target ? target->width() : _display->width();
    int height = target ? target->height() : _display->height();
    _context.Begin(_display->renderer(), target ? nullptr : _display->canvas(), width, height, place,
                   &camera);
    Rect view = camera.worldViewRect();
    std::uint32_t mask = camera.cullingMask();
    if (camera.clearFlags() == CameraClearFlags::SolidColor) {
        // Opaque layers over the whole view (a sky, or its bands) replace every pixel the clear
        // would set, and what is drawn before them too.
        RectInt cleared;
        // Reference drawing clears without looking for cover, so its picture does not depend on
        // the shortcut.
        if (_context.FillPlace(place, cleared) &&
            (detail::ReferenceDrawing() || !CoveredOpaquely(cleared, mask, view)))
            _context.FillRect(place, camera.backgroundColor(), BlendMode::Opaque);
    }
    for (const Entry& e : _entries) {
        if (!(mask & e.layerBit) || (!e.unbounded && !view.Overlaps(e.bounds))) continue;
        e.renderer->Draw(_context);
        ++_stats.renderersDrawn;
    }
    // The debug-line overlay goes over the world of the screen's cameras.
    if (!camera.targetTexture() && (mask & 1u)) detail::DrawDebugLines(_context);
    _context.End();
    ++_stats.cameras;
}

// The copy is sorted by screenOrder with a stable insertion sort, so drawers of equal order run in
// the order they were added, later ones on top.
void RenderModule::DrawScreenPass() {
    if (_screenDrawers.empty()) return;
    _drawersSnapshot = _screenDrawers;
    for (size_t i = 1; i < _drawersSnapshot.size(); ++i)
        for (size_t j = i;
             j > 0 && _drawersSnapshot[j]->screenOrder() < _drawersSnapshot[j - 1]->screenOrder(); --j)
            std::swap(_drawersSnapshot[j], _drawersSnapshot[j - 1]);
    SetTarget(nullptr);
    Rect whole{0, 0, static_cast<float>(_display->width()), static_cast<float>(_display->height())};
    _context.Begin(_display->renderer(), _display->canvas(), _display->width(), _display->height(), whole,
                   nullptr);
    for (IScreenDrawer* drawer : _drawersSnapshot)
        if (std::find(_screenDrawers.begin(), _screenDrawers.end(), drawer) != _screenDrawers.end())
            drawer->DrawScreen(_context);
    _context.End();
}

void RenderModule::DispatchVisibility() {
    // Receivers may change the scene; the notices were gathered first.
    for (size_t i = 0; i < _notices.size(); ++i) {
        // The reference comes back null when an earlier receiver destroyed this renderer.
        Renderer* r = _notices[i].renderer.get();
        if (!r) continue;
        for (IVisibilityReceiver* receiver : r->sceneObject()->GetComponents<IVisibilityReceiver>()) {
            auto* component = dynamic_cast<Component*>(receiver);
            if (component && !component->isActiveAndEnabled()) continue;
            if (_notices[i].visible)
                receiver->OnBecameVisible();
            else
                receiver->OnBecameInvisible();
        }
    }
    _notices.clear();
}

// A null destination is the screen. The source is stretched over the whole destination, replacing
// its pixels, and without a material it is copied with no offset, unit scale and a white tint.
void RenderModule::Blit(Texture& source, RenderTexture* destination, const Material* material) {
    if (_drawing && !_inEffect) {
        log.Warning("Graphics::Blit was called while drawing; ignored");
        return;
    }
    if (!_display->renderer()) return;
    if (static_cast<Texture*>(destination) == &source) {
        log.Warning("Graphics::Blit cannot copy a texture onto itself");
        return;
    }
    RenderTexture* target = destination;
    Rect place;
    // The effect's final copy goes to the camera's viewport, not the whole target, so a camera on
    // the left half of the screen leaves the right half alone. For a screen camera both pointers
    // are null and still match.
    if (_inEffect && destination == _effectTarget) {
        place = _effectDestination;
    } else {
        int w = destination ? destination->width() : _display->width();
        int h = destination ? destination->height() : _display->height();
        place = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    }
    if (target && !target->DeviceTexture()) return;
    SetTarget(target);
    int width = target ? target->width() : _display->width();
    int height = target ? target->height() : _display->height();
    _context.Begin(_display->renderer(), target ? nullptr : _display->canvas(), width, height, place,
                   nullptr);
    Vector2 offset = material ? material->GetTextureOffset(Material::kMainTexId) : Vector2{};
    Vector2 scale = material ? material->GetTextureScale(Material::kMainTexId) : Vector2{1, 1};
    Color32 tint = Color32::FromColor(material ? material->color() : Color::white());
    detail::DrawTiledQuad(_context, source, {0, 0, 1, 1}, {place.x, place.y}, {place.width, 0},
                          {0, place.height}, offset, scale, tint, BlendMode::Opaque);
    _context.End();
    SetTarget(nullptr);
}

}  // namespace engine
