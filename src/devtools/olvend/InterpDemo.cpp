/*
 * Awake builds the tweens, each with a callback that writes its value to a scene object or sprite,
 * and attaches them to the shared manager. A click on Lerp reloads their ends and duration from
 * the fields and starts them. OnDestroy detaches them from the manager remembered in Awake,
 * because their callbacks capture this component.
 */
#include "devtools/olvend/InterpDemo.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::Olvend::Interp {
namespace {

const bool kRegistered = (engine::TypeRegistry::RegisterComponent<Demo>("InterpDemo"), true);
const bool kRegisteredLerp =
    (engine::TypeRegistry::RegisterMethod<Demo>("OnLerpClicked", &Demo::OnLerpClicked), true);

constexpr IntrpType kEasings[4] = {IntrpType::Liner, IntrpType::EaseIn, IntrpType::EaseOut,
                                   IntrpType::EaseInOut};

}  // namespace

void Demo::Reflect(engine::Reflector& r) {
    r("delay", _delay)("minX", _minX)("maxX", _maxX);
    r("f1", _f[0])("f2", _f[1])("f3", _f[2])("f4", _f[3]);
    r("minAngle", _minAngle)("maxAngle", _maxAngle);
    r("a1", _a[0])("a2", _a[1])("a3", _a[2])("a4", _a[3]);
    r("fromColor", _fromColor)("toColor", _toColor)("s", _s);
}

void Demo::Awake() {
    (void)kRegistered, (void)kRegisteredLerp;
    IntrpManager* manager = IntrpManager::instance();
    for (size_t i = 0; i < 4; ++i) {
        // The reference is looked up on each call, so an unset target is skipped. Just x changes;
        // y and z stay as they are at that moment.
        _if[i] = IntrpFloat(_minX, _maxX, kEasings[i], [this, i](float x) {
            if (engine::SceneObject* f = _f[i].get()) {
                engine::Vector3 p = f->transform().localPosition();
                f->transform().set_localPosition({x, p.y, p.z});
            }
        });
        _ia[i] = IntrpAngle(_minAngle, _maxAngle, kEasings[i], [this, i](float degrees) {
            if (engine::SceneObject* a = _a[i].get()) {
                // The place is written along with the turn: x and y are forced to 5 and 0, while z
                // is kept.
                a->transform().set_localPosition({5, 0, a->transform().localPosition().z});
                a->transform().set_localRotation(degrees);
            }
        });
    }
    _rgba = IntrpRGBA(_fromColor, _toColor, IntrpType::EaseInOut, [this](engine::Color c) {
        if (engine::SpriteRenderer* s = _s.get()) s->set_color(c);
    });
    // Without a manager nothing is attached and _manager stays unset, which makes OnDestroy return
    // early too.
    if (!manager) return;
    // Attaching comes after the assignments above: the manager keeps the addresses of these array
    // elements, so they must stay in place until detached.
    for (IntrpFloat& f : _if) manager->Attach(f);
    for (IntrpAngle& a : _ia) manager->Attach(a);
    manager->Attach(_rgba);
    _manager = manager;
}

void Demo::OnDestroy() {
    // The manager holds the tweens by pointer; they end with this component.
    IntrpManager* manager = _manager.get();
    if (!manager) return;
    for (IntrpFloat& f : _if) manager->Detach(f);
    for (IntrpAngle& a : _ia) manager->Detach(a);
    manager->Detach(_rgba);
}

// Ends and duration are taken anew from the fields, so values changed since Awake count from the
// next click.
void Demo::OnLerpClicked() {
    for (IntrpFloat& f : _if) {
        f.SetFromAndTo(_minX, _maxX);
        f.SetDelay(_delay);
        f.Interpolate();
    }
    for (IntrpAngle& a : _ia) {
        a.SetFromAndTo(_minAngle, _maxAngle);
        a.SetDelay(_delay);
        a.Interpolate();
    }
    _rgba.SetFromAndTo(_fromColor, _toColor);
    _rgba.SetDelay(_delay);
    _rgba.Interpolate();
}

}  // namespace morvella::Olvend::Interp
