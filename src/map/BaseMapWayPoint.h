#pragma once
// An early pin that carries a place's address; nothing on the map uses it. The base keeps
// none; the default keeps it in `Address`.

#include <string>

#include "engine/scene/Component.h"

namespace morvella {

class BaseMapWayPoint : public engine::Component {
public:
    virtual std::string GetAddress() { return {}; }
    virtual void SetAddress(const std::string& /*address*/) {}
};

class DefaultMapWayPoint : public BaseMapWayPoint {
public:
    std::string GetAddress() override { return _address; }
    void SetAddress(const std::string& address) override { _address = address; }
    void Reflect(engine::Reflector& r) override;

private:
    std::string _address;
};

}  // namespace morvella
