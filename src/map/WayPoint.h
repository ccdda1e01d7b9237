#pragma once
// An older pin button: from its wake each click publishes its message.
//
//   {"type": "WayPoint", "button": ".", "message": "S01"}

#include <string>

#include "engine/scene/Object.h"
#include "engine/streams/Subject.h"
#include "engine/ui/Button.h"
#include "map/BaseWayPoint.h"

namespace morvella {

class WayPoint : public BaseWayPoint {
public:
    engine::Observable<std::string> GetClickObservable() override { return _click.AsObservable(); }
    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Button> _button;
    std::string _message;
    engine::Subject<std::string> _click;
};

}  // namespace morvella
