#pragma once
// Ties the save record to the application's life, in the global scene after the settings
// installer (GameSettingsSetter), whose settings it reads when it wakes. Wake: loads the
// record, upgrades an old one, saves. Start: the first start takes the device language and
// sets the record up; later starts apply the stored language and sound switches; saves.
// Quit (also SIGTERM and the window's close) or destroy: saves once more, once.
//
//   {"type": "SaveDataIntegrator"}

#include "engine/scene/Component.h"

namespace morvella {

class PlayerSaveData;

class SaveDataIntegrator : public engine::Component {
public:
    bool isAlreadySaved() const { return _isAlreadySaved; }

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    static void InitialBootSetup(PlayerSaveData& record);
    static void NormalBootSetup(PlayerSaveData& record);
    void SaveOnce();

    bool _isAlreadySaved = false;
};

}  // namespace morvella
