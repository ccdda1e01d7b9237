#pragma once
// The older pin buttons' base, kept for the scenes that place them; nothing on the map
// listens. The base has no stream; the message operator's base adds nothing.

#include <string>

#include "engine/scene/Component.h"
#include "engine/streams/Observable.h"

namespace morvella {

class BaseWayPoint : public engine::Component {
public:
    virtual engine::Observable<std::string> GetClickObservable() { return {}; }
};

class BaseWayPointMessageOperator : public BaseWayPoint {};

}  // namespace morvella
