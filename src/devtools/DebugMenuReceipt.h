#pragma once
// The receipt-server page: upload switch, server address, upload location and the form's two
// field names, which reach the save record only when the dialog closes; a dummy receipt shown
// as JSON; and a test upload of that JSON and a 300-pixel picture of the main camera to the
// address saved before (two raw fields, no file names), under the receipt upload's rules:
// https:// with a host and plain field names, a refusal shown as the result. The page's group
// is off from the test until its answer.

#include <memory>
#include <string>

#include "core/save/PlayerSaveData.h"
#include "devtools/DebugMenuComponentBase.h"
#include "engine/platform/Bytes.h"
#include "engine/routines/Routine.h"
#include "ui/TMPTextAreaSizeFitter.h"

namespace morvella {

class DebugMenuReceipt : public DebugMenuComponentBase {
public:
    void Show(DebugMenuControllerBase* controller) override;
    void Hide() override;

    void OnClickTest();
    void OnClickGenerateDummyJson();
    bool uploading() const { return _upload.IsRunning(); }

    struct Parts {
        engine::CanvasGroup* group = nullptr;
        engine::Toggle* toggleEnableReceipt = nullptr;
        engine::InputField *inputURL = nullptr, *inputUploadLocation = nullptr, *inputFormTextField = nullptr,
                           *inputFormImageField = nullptr;
        engine::Button* buttonToTest = nullptr;
        engine::Text* textToShowResult = nullptr;
        engine::Button* buttonToGenerateDummyJson = nullptr;
        TMPTextAreaSizeFitter* textToShowDummyJson = nullptr;
    };
    void set_parts(const Parts& parts);

    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine TestUpload();
    void ShowResult(const std::string& text);

    engine::Ref<engine::CanvasGroup> _group;
    engine::Ref<engine::Toggle> _toggleEnableReceipt;
    engine::Ref<engine::InputField> _inputURL;
    engine::Ref<engine::InputField> _inputUploadLocation;
    engine::Ref<engine::InputField> _inputFormTextField;
    engine::Ref<engine::InputField> _inputFormImageField;
    engine::Ref<engine::Button> _buttonToTest;
    engine::Ref<engine::Text> _textToShowResult;
    engine::Ref<engine::Button> _buttonToGenerateDummyJson;
    engine::Ref<TMPTextAreaSizeFitter> _textToShowDummyJson;
    std::shared_ptr<PlayerSaveData> _savedata;
    std::string _jsonData;
    engine::Bytes _picture;
    engine::RoutineHandle _upload;
};

}  // namespace morvella
