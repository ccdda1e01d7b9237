#pragma once
// A pin's tap source: from its start each click of the pin's button publishes the waypoint it
// was given. The action stream and messages stay the base's.
//
//   {"type": "MapWaypointObserver", "actioinTrigger": "Button"}

#include <memory>
#include <string>

#include "engine/scene/Object.h"
#include "engine/streams/Subject.h"
#include "engine/ui/Button.h"
#include "map/BaseMapWaypointObserver.h"

namespace morvella {

class MapWaypointObserver : public BaseMapWaypointObserver {
public:
    engine::Observable<std::shared_ptr<MapWaypointData>> GetClickObservable() override {
        return _clickObservable.AsObservable();
    }
    void SetData(const std::shared_ptr<MapWaypointData>& data) override { _data = data; }
    const std::shared_ptr<MapWaypointData>& data() const { return _data; }
    engine::Button* actioinTrigger() const { return _actioinTrigger.get(); }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::Button> _actioinTrigger;
    std::shared_ptr<MapWaypointData> _data;
    // Made and never published on.
    engine::Subject<std::string> _observable;
    engine::Subject<std::shared_ptr<MapWaypointData>> _clickObservable;
};

}  // namespace morvella
