/*
 * Subscribes once, at start, to the tap and slide streams of providers on the same object;
 * everything after that happens in the callbacks. Either provider may be absent, and then its part
 * is left out. The slide callbacks share _lastSlidePoint, which carries the latest position to the
 * end of the slide.
 */
#include "devtools/TouchInputTester.h"

#include "core/input/ISlideEventProvider.h"
#include "core/input/ITapEventProvider.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger kLog{"demo"};

std::string Point(engine::Vector2 p) {
    return fmt::format("({:.2f}, {:.2f})", p.x, p.y);
}

}  // namespace

MV_REGISTER_COMPONENT(TouchInputTester);

void TouchInputTester::Reflect(engine::Reflector& r) {
    r("_cube", _cube);
}

void TouchInputTester::Start() {
    // The callbacks capture a bare this, so each subscription is tied to this component with
    // AddTo.
    if (auto* taps = sceneObject()->GetComponent<ITapEventProvider>())
        taps->Tap()
            .Subscribe([this](const TapEventData& tap) {
                // Without a template a tap does nothing. The copy is placed at z 0.
                if (_cube) engine::Instantiate(_cube, engine::Vector3{tap.Point.x, tap.Point.y, 0}, 0);
            })
            .AddTo(this);
    auto* slides = sceneObject()->GetComponent<ISlideEventProvider>();
    if (!slides) return;
    slides->Slide()
        .Subscribe([this](const SlideEventData& slide) {
            _lastSlidePoint = slide.Current;
            kLog.Info("{} -> {} : {}", Point(slide.Start), Point(slide.Current), engine::Time::frameCount());
        })
        .AddTo(this);
    slides->StartSlide()
        .Subscribe([this](engine::Vector2 start) {
            // Set here too, so that a slide that ends without moving logs its start point.
            _lastSlidePoint = start;
            kLog.Info("Slide Start {} : {}", Point(start), engine::Time::frameCount());
        })
        .AddTo(this);
    slides->EndSlide()
        .Subscribe([this](const SlideEventData&) {
            // The event's own data is ignored. A slide from (1, 1) last seen at (2, 1) logs "Slide
            // End (2.00, 1.00)".
            kLog.Info("Slide End {} : {}", Point(_lastSlidePoint), engine::Time::frameCount());
        })
        .AddTo(this);
}

}  // namespace morvella
