#pragma once
// An early source of selected addresses; nothing publishes on it. The base has no stream; the
// default hands out a subject that stays silent and does not read its tap source.

#include <string>

#include "core/input/TapEventProvider.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/streams/Subject.h"
#include "map/BaseMapWayPoint.h"

namespace morvella {

class BaseMapWayPointEventProvider : public engine::Component {
public:
    virtual engine::Observable<std::string> GetSelectWayPointObservable() { return {}; }
};

class DefaultMapWayPointEventProvider : public BaseMapWayPointEventProvider {
public:
    engine::Observable<std::string> GetSelectWayPointObservable() override {
        return _selectWayPointSubject.AsObservable();
    }
    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<TapEventProvider> _tap;
    engine::Subject<std::string> _selectWayPointSubject;
};

/// Would stake an early pin at a place; there is no implementation.
class BaseMapWayPointLocator : public engine::Component {
public:
    virtual BaseMapWayPoint* StakePin(engine::Vector3 /*position*/, const std::string& /*addressID*/) {
        return nullptr;
    }
};

}  // namespace morvella
