#pragma once
// What a tap on a touchable collider reaches.

namespace morvella {

class IObjectTouchListener {
public:
    virtual ~IObjectTouchListener() = default;
    virtual void OnTouched() = 0;
};

}  // namespace morvella
