#pragma once
// Turns touches and the mouse into pointer events on interface objects (see EventHandlers.h),
// once per frame in its Update; the object hit is the top-most graphic that takes pointer
// hits (the last drawn, overlay canvases above camera and world ones). Keeps the selected
// object (what the last press went to, if it can be selected) and answers whether a pointer
// is over the interface. One event system works at a time: the last one enabled.
//
// With the mouse playing a finger (Input's default on a desktop) the mouse's button presses
// arrive as finger 0; otherwise the left button is pointer -1. The wheel scrolls what is
// under the mouse.
//
//   {"type": "EventSystem", "_pixelDragThreshold": 10}

#include <map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Graphic;

class EventSystem : public Component {
public:
    EventSystem();
    ~EventSystem() override;

    /// The event system at work, or nullptr.
    static EventSystem* current();

    /// Pixels a pressed pointer must move before a drag begins.
    int pixelDragThreshold() const { return _pixelDragThreshold; }
    void set_pixelDragThreshold(int pixels) { _pixelDragThreshold = pixels < 0 ? 0 : pixels; }

    SceneObject* currentSelectedGameObject() const { return _selected.get(); }
    /// Tells the old selection it is deselected and the new one it is selected.
    void SetSelectedGameObject(SceneObject* selected);

    /// Whether the pointer (-1 the mouse, else a finger id) is over an object that takes hits.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    /// The live record of a pointer while it is down; nullptr when it is not.
    const PointerEventData* GetPointer(int pointerId) const;
    /// The top-most object taking hits at a screen point; nullptr over nothing.
    SceneObject* Raycast(Vector2 screen, Graphic** graphic = nullptr) const;

    void Reflect(Reflector& r) override { r("_pixelDragThreshold", _pixelDragThreshold); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Press(PointerEventData& data);
    void Move(PointerEventData& data);
    void Release(PointerEventData& data);
    void UpdateEnter(PointerEventData& data, SceneObject* over);

    int _pixelDragThreshold = 10;
    std::map<int, PointerEventData> _pointers;
    PointerEventData _hover;  // the mouse over things, for enter and exit
    Ref<SceneObject> _selected;
};

}  // namespace engine
