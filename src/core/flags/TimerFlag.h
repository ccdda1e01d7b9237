#pragma once
// A flag with a timed override: SetFor sets a value for a while (scaled time), then the value
// in force before comes back. The hoops switch knocking-off off for a moment through one.

#include "core/flags/BaseFlag.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

class TimerFlag : public BaseFlag {
public:
    /// While a countdown runs, does nothing unless `overrideCurrent`.
    void SetFor(float time, bool value, bool overrideCurrent);
    bool IsWorking() const { return _elapsed > 0; }
    void SetFlag(bool value) override { _value = value; }
    bool GetFlag() override { return _value; }

    void Reflect(engine::Reflector& r) override { r("_value", _value); }

protected:
    void Update() override;

private:
    bool _value = false;
    float _elapsed = -1;
    bool _savedValue = false;
};

}  // namespace morvella
