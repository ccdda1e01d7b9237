#pragma once
// Backend demo: the primary mouse button logs the test account in (making it when needed),
// the secondary one logs in without making it. The account's id comes from the environment
// (MORVELLA_DEMO_CUSTOM_ID), never from the scene; without it the demo says so once and sends
// nothing. The id never reaches a log line.
//
//   {"type": "PlayFabLoginTest", "displayName": "Tester"}

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

class PlayFabLoginTest : public engine::Component {
public:
    static constexpr const char* kCustomIdVariable = "MORVELLA_DEMO_CUSTOM_ID";

    bool hasCustomId() const { return !_customID.empty(); }

    void Reflect(engine::Reflector& r) override { r("displayName", _displayName); }

protected:
    void Start() override;
    void Update() override;

private:
    void Send(bool createAccount);

    std::string _displayName = "Tester";
    std::string _customID;
};

}  // namespace morvella
