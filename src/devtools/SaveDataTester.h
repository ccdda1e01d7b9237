#pragma once
// The save-data viewer and editor of the developer scene: shows the cached record as indented
// JSON (the login id masked), writes an edited text back when it is a valid record, and
// clears the file to a default record. The edit becomes the cached record, so a later save
// keeps it; the login id always stays the cached one.
//
//   {"type": "SaveDataTester", "_fitter": "Record", "_pathLabel": "Path", "_statusLabel": "Status"}
//   button: "_onClick": [{"target": "Tester", "method": "OnClickSaving"}]

#include <memory>
#include <string>

#include "core/save/PlayerSaveData.h"
#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"
#include "engine/ui/Text.h"
#include "ui/TMPTextAreaSizeFitter.h"

namespace morvella {

class SaveDataTester : public engine::Component {
public:
    void OnClickLoading();
    void OnClickSaving();
    void OnClickAddStageData();
    void OnClickClear();
    void SetJsonText(const PlayerSaveData& record);

    /// Reads `text` as a whole save record onto defaults; false with a reason that names a
    /// position or keys, never the text itself.
    static bool TryReadRecord(const std::string& text, PlayerSaveData& record, std::string& why);

    void set_fitter(TMPTextAreaSizeFitter* fitter) { _fitter = fitter; }
    void set_labels(engine::Text* path, engine::Text* status) { _pathLabel = path, _statusLabel = status; }

    void Reflect(engine::Reflector& r) override {
        r("_fitter", _fitter)("_pathLabel", _pathLabel)("_statusLabel", _statusLabel);
    }

private:
    void Say(const std::string& text);

    engine::Ref<TMPTextAreaSizeFitter> _fitter;
    engine::Ref<engine::Text> _pathLabel;
    engine::Ref<engine::Text> _statusLabel;
    std::shared_ptr<PlayerSaveData> _saveData;
};

}  // namespace morvella
