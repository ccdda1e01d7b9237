#pragma once
// Republishes, from its start, the messages of the older pin buttons it lists, skipping
// missing entries and itself.
//
//   {"type": "WayPointMessageOperator", "belongedButtons": ["A", "B"]}

#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/streams/Subject.h"
#include "map/BaseWayPoint.h"

namespace morvella {

class WayPointMessageOperator : public BaseWayPointMessageOperator {
public:
    engine::Observable<std::string> GetClickObservable() override { return _click.AsObservable(); }
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    std::vector<engine::Ref<BaseWayPoint>> _belongedButtons;
    engine::Subject<std::string> _click;
};

}  // namespace morvella
