/*
 * Once per frame the current event system lays out the root canvases, then handles touches, the
 * mouse and the wheel in that order. Each pressed pointer has a record in _pointers from press to
 * release, and Press, Move and Release advance it. Raycast finds the object under a point,
 * HandlerOf climbs from there to the object that takes an event, and Execute calls its handlers.
 * The mouse's enter and exit state lives in _hover and is handed to and from the press record, so
 * it survives a click.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeCast.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"

namespace engine {

MV_REGISTER_COMPONENT(EventSystem);

namespace {

const Logger log{"ui"};
// The enabled systems in the order they were enabled. The last one works; when it is disabled, the
// one before it takes over.
std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> systems;
    return systems;
}

template <class H>
bool Handles(SceneObject* object) {
    for (auto& c : object->components())
        if (TypeCast<H>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

/// The first object from `object` up its parents with an enabled handler of kind H.
template <class H>
SceneObject* HandlerOf(SceneObject* object) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        if (Handles<H>(t->sceneObject())) return t->sceneObject();
    return nullptr;
}

/// Calls `call` on every enabled H of `target`; a handler that throws is logged and skipped.
template <class H, class F>
void Execute(SceneObject* target, F call) {
    if (!target) return;
    // Handlers are gathered as Refs before any is called, because a handler may add, remove or
    // destroy components while the event is being delivered.
    std::vector<Ref<Component>> handlers;
    for (auto& c : target->components())
        if (TypeCast<H>(c.get())) handlers.emplace_back(c.get());
    for (Ref<Component>& h : handlers) {
        Component* c = h.get();
        // Tested again here, since an earlier handler may have destroyed or disabled this one.
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            call(*TypeCast<H>(c));
        } catch (const std::exception& ex) {
            log.Error("{} on '{}' failed in a pointer event: {}", c->TypeName(), target->name(), ex.what());
        }
    }
}

template <class H, class F>
SceneObject* ExecuteHierarchy(SceneObject* object, F call) {
    SceneObject* target = HandlerOf<H>(object);
    Execute<H>(target, call);
    return target;
}

int Layer(const Canvas& c) {
    switch (c.renderMode()) {
        case RenderMode::ScreenSpaceOverlay:
            return 2;
        case RenderMode::ScreenSpaceCamera:
            return 1;
        case RenderMode::WorldSpace:
            return 0;
    }
    return 0;
}

/// The last-drawn graphic under `screen` in the tree of `t` (draw order: parents before children).
void RaycastNode(Transform& t, const Matrix2D& toScreen, bool blocks, Vector2 screen, Graphic*& hit) {
    SceneObject* o = t.sceneObject();
    if (!o->activeInHierarchy()) return;
    // A group that ignores its parents starts afresh; otherwise one non-blocking group above is
    // enough to turn hits off.
    for (auto& c : o->components())
        if (auto* g = TypeCast<CanvasGroup>(c.get()); g && g->enabled())
            blocks = g->ignoreParentGroups() ? g->blocksRaycasts() : blocks && g->blocksRaycasts();
    RectTransform* rt = o->GetComponent<RectTransform>();
    bool inside = false;
    if (rt) {
        Matrix2D inverse;
        // A placement that cannot be inverted, such as one scaled to zero, leaves `inside` false,
        // so its graphics take no hits.
        if (toScreen.TryInverse(inverse)) inside = rt->rect().Contains(inverse.Apply(screen));
    }
    Mask* mask = o->GetComponent<Mask>();
    // A mask cuts off its whole subtree outside its rectangle. Without one, children that reach
    // beyond their parent can still be hit.
    if (mask && mask->enabled() && !inside) return;
    if (blocks && inside)
        for (auto& c : o->components()) {
            auto* g = TypeCast<Graphic>(c.get());
            if (g && g->isActiveAndEnabled() && g->raycastTarget()) hit = g;
        }
    // Children are visited even when `blocks` is false, as a group below may ignore its parents
    // and take hits again.
    for (Transform* child : t.children())
        RaycastNode(*child, toScreen * RectTransform::LocalPlacement(*child), blocks, screen, hit);
}

}  // namespace

EventSystem::EventSystem() = default;

EventSystem::~EventSystem() {
    std::erase(Enabled(), this);
}

EventSystem* EventSystem::current() {
    return Enabled().empty() ? nullptr : Enabled().back();
}

void EventSystem::OnEnable() {
    // Removing first keeps a single entry, at the end of the list.
    std::erase(Enabled(), this);
    Enabled().push_back(this);
    UIModule::Get();
}

void EventSystem::OnDisable() {
    std::erase(Enabled(), this);
    // Pointers held now end without clicks.
    for (auto& pointer : _pointers) {
        auto& data = pointer.second;  // a reference, not a binding: clang 14 cannot capture those
        Execute<IPointerUpHandler>(data.pointerPress.get(),
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        if (data.dragging)
            Execute<IEndDragHandler>(data.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        UpdateEnter(data, nullptr);
    }
    _pointers.clear();
    UpdateEnter(_hover, nullptr);
}

void EventSystem::SetSelectedGameObject(SceneObject* selected) {
    if (selected == _selected.get()) return;
    SceneObject* old = _selected.get();
    // Stored before the calls, so handlers asking for the selection already see the new one.
    _selected = selected;
    Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    Execute<ISelectHandler>(selected, [](ISelectHandler& h) { h.OnSelect(); });
}

SceneObject* EventSystem::Raycast(Vector2 screen, Graphic** graphic) const {
    UIModule* module = UIModule::Current();
    if (graphic) *graphic = nullptr;
    if (!module) return nullptr;
    std::vector<Canvas*> canvases;
    // Nested canvases are left out here; the walk through their root's tree reaches them.
    for (Canvas* c : module->canvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) canvases.push_back(c);
    // Top-most first: overlays, then camera canvases, then world ones; higher sorting order
    // first; among equals the later enabled.
    std::reverse(canvases.begin(), canvases.end());
    // The stable sort keeps the reversed order among equals: of two overlays with order 0, the
    // later enabled is tried first. Sorting order counts only within a layer, so a camera canvas
    // at 100 stays below an overlay at 0.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
        if (Layer(*a) != Layer(*b)) return Layer(*a) > Layer(*b);
        return a->sortingOrder() > b->sortingOrder();
    });
    for (Canvas* c : canvases) {
        Graphic* hit = nullptr;
        RaycastNode(c->transform(), c->CanvasToScreen(), true, screen, hit);
        // A canvas with nothing under the point lets it through to the next.
        if (hit) {
            if (graphic) *graphic = hit;
            return hit->sceneObject();
        }
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId < 0) return Raycast(Input::mousePosition()) != nullptr;
    if (auto it = _pointers.find(pointerId); it != _pointers.end())
        return Raycast(it->second.position) != nullptr;
    // A finger that has no record yet is looked up among this frame's touches.
    for (const Touch& t : Input::touches())
        if (t.fingerId == pointerId) return Raycast(t.position) != nullptr;
    return false;
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it != _pointers.end() && it->second.pressed ? &it->second : nullptr;
}

void EventSystem::UpdateEnter(PointerEventData& data, SceneObject* over) {
    SceneObject* old = data.pointerEnter.get();
    if (old == over) return;
    // Exit the old branch up to the common parent, enter the new one below it.
    Transform* common = nullptr;
    // Finds the nearest object that holds both. Going from A/B/C to A/D, this is A: C and B get an
    // exit, D an enter, and A hears nothing because the pointer never left it.
    if (old && over)
        for (Transform* t = &over->transform(); t && !common; t = t->parent())
            if (old->transform().IsChildOf(t) || &old->transform() == t) common = t;
    for (Transform* t = old ? &old->transform() : nullptr; t && t != common; t = t->parent())
        Execute<IPointerExitHandler>(t->sceneObject(),
                                     [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    // Changed between the two loops, so exit handlers still see the old object and enter handlers
    // the new one.
    data.pointerEnter = over;
    for (Transform* t = over ? &over->transform() : nullptr; t && t != common; t = t->parent())
        Execute<IPointerEnterHandler>(t->sceneObject(),
                                      [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::Press(PointerEventData& data) {
    SceneObject* hit = Raycast(data.position);
    UpdateEnter(data, hit);
    data.pressed = true;
    data.eligibleForClick = true;
    data.dragging = false;
    data.delta = {};
    data.pressPosition = data.position;
    data.pressTime = Time::unscaledTime();
    data.used = false;

    SceneObject* selectable = HandlerOf<ISelectHandler>(hit);
    // The press and the drag may belong to different objects: on a button inside a scroll view,
    // the button takes the press and the view the drag.
    SceneObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Without this, an object that only handles clicks would not be remembered, and Release could
    // not click it.
    if (!pressed) pressed = HandlerOf<IPointerClickHandler>(hit);
    data.pointerPress = pressed;
    data.rawPointerPress = hit;
    data.pointerDrag = HandlerOf<IDragHandler>(hit);
    if (data.pointerDrag)
        Execute<IInitializePotentialDragHandler>(
            data.pointerDrag.get(),
            [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    // A press on nothing selectable clears the selection.
    SetSelectedGameObject(selectable);
}

void EventSystem::Move(PointerEventData& data) {
    UpdateEnter(data, Raycast(data.position));
    if (!data.pressed) return;
    const float threshold = static_cast<float>(_pixelDragThreshold);
    // Squared lengths avoid a root: with a threshold of 10, a move of (6, 8) gives 36 + 64 = 100
    // and just starts a drag.
    const bool pastThreshold = (data.position - data.pressPosition).sqrMagnitude() >= threshold * threshold;
    if (!data.pointerDrag) {
        // Nothing here drags, but the pointer travelled as a drag would (a pan over a
        // world-space button): it is no longer a click.
        if (pastThreshold) data.eligibleForClick = false;
        return;
    }
    if (!data.dragging) {
        if (!pastThreshold) return;
        // Begin handlers still see `dragging` false; the first OnDrag follows in the same call.
        Execute<IBeginDragHandler>(data.pointerDrag.get(),
                                   [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    // The pressed object gets its pointer-up now, and clearing pointerPress keeps Release from
    // sending another. An object that takes both press and drag keeps its press and can still be
    // clicked.
    if (data.pointerPress && data.pointerPress.get() != data.pointerDrag.get()) {
        Execute<IPointerUpHandler>(data.pointerPress.get(),
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    Execute<IDragHandler>(data.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(PointerEventData& data) {
    SceneObject* over = Raycast(data.position);
    Execute<IPointerUpHandler>(data.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Searched from what lies under the pointer now, so releasing on another child of the same
    // button still clicks. A child that took the press with its own pointer-down handler does not
    // match the button above it, and no click follows.
    SceneObject* clickTarget = HandlerOf<IPointerClickHandler>(over);
    if (data.pointerPress && data.pointerPress.get() == clickTarget && data.eligibleForClick)
        Execute<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (data.dragging)
        Execute<IEndDragHandler>(data.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    // Cleared only after the handlers have run, so the click and end-drag handlers still find the
    // press and drag state in the record.
    data.pressed = false;
    data.dragging = false;
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
}

void EventSystem::Update() {
    if (current() != this) return;
    if (UIModule* module = UIModule::Current()) {
        // Works on a copy, so the loop holds even if a layout changes the module's list. Layout
        // comes before the pointers, so hits are tested against this frame's rectangles.
        std::vector<Canvas*> canvases = module->canvases();
        for (Canvas* c : canvases)
            if (c->isActiveAndEnabled() && c->isRootCanvas()) c->UpdateLayout();
    }
    // A handler may destroy this event system; the Ref shows it.
    Ref<EventSystem> self(this);

    for (const Touch& t : Input::touches()) {
        if (!self) return;
        auto it = _pointers.find(t.fingerId);
        if (t.phase == TouchPhase::Began) {
            PointerEventData& data = _pointers[t.fingerId];
            // Finger ids can come back, so nothing of an earlier press may remain.
            data = {};
            data.pointerId = t.fingerId;
            data.position = t.position;
            Press(data);
            continue;
        }
        if (it == _pointers.end()) continue;  // went down before this event system was at work
        PointerEventData& data = it->second;
        // Taken before the position is overwritten.
        data.delta = t.position - data.position;
        data.position = t.position;
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
            if (data.delta.x != 0 || data.delta.y != 0) Move(data);
            continue;
        }
        // The remaining phases end the touch. Its last movement is applied first, so a finger that
        // passes the threshold as it lifts does not click a button.
        if (data.delta.x != 0 || data.delta.y != 0) Move(data);
        Release(data);
        // A lifted finger is over nothing, unlike the mouse, which keeps hovering after its
        // release.
        UpdateEnter(data, nullptr);
        _pointers.erase(t.fingerId);
    }

    Vector2 mouse = Input::mousePosition();
    if (!Input::simulateTouchWithMouse()) {
        _hover.pointerId = -1;
        _hover.delta = mouse - _hover.position;
        _hover.position = mouse;
        if (Input::GetMouseButtonDown(0)) {
            PointerEventData& data = _pointers[-1];
            data = {};
            data.pointerId = -1;
            data.position = mouse;
            // Taken over from the hover, so objects the mouse is already on are not entered again.
            data.pointerEnter = _hover.pointerEnter;
            Press(data);
            _hover.pointerEnter = data.pointerEnter;
        } else if (auto it = _pointers.find(-1); it != _pointers.end()) {
            PointerEventData& data = it->second;
            data.delta = mouse - data.position;
            data.position = mouse;
            if (data.delta.x != 0 || data.delta.y != 0) Move(data);
            // Handed back before the record is erased, so hovering goes on from here.
            _hover.pointerEnter = data.pointerEnter;
            // The second test ends a press whose button-up was not seen.
            if (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0)) {
                Release(data);
                _pointers.erase(-1);
            }
        } else if (_hover.delta.x != 0 || _hover.delta.y != 0) {
            UpdateEnter(_hover, Raycast(mouse));
        }
    }

    Vector2 wheel = Input::mouseScrollDelta();
    if (self && (wheel.x != 0 || wheel.y != 0)) {
        // The wheel uses a record of its own and leaves a press in progress untouched.
        PointerEventData data;
        data.pointerId = -1;
        data.position = mouse;
        data.scrollDelta = wheel;
        ExecuteHierarchy<IScrollHandler>(Raycast(mouse), [&](IScrollHandler& h) { h.OnScroll(data); });
    }
}

}  // namespace engine
