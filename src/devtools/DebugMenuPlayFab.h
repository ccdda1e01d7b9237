#pragma once
// The backend page: send one statistic value, list the player's statistics. The dialog is
// off while a request runs. Results go to the text area (fitted; shown as written), or to
// the log without one. Creating an account only blinks the dialog.

#include "devtools/DebugMenuComponentBase.h"
#include "engine/routines/Routine.h"
#include "ui/TMPTextAreaSizeFitter.h"

namespace morvella {

class MVPlayFabHelper;

class DebugMenuPlayFab : public DebugMenuComponentBase {
public:
    void Show(DebugMenuControllerBase* controller) override;

    void OnClickCreateAccount();
    void OnClickSendStatistic();
    void OnClickGetStatistic();

    struct Parts {
        engine::InputField* acountNameField = nullptr;
        engine::Button* createAccountButton = nullptr;
        engine::InputField *statisticIdField = nullptr, *statisticValueField = nullptr;
        engine::Button *sendStatisticButton = nullptr, *getStatisticButton = nullptr;
        TMPTextAreaSizeFitter* resultTextArea = nullptr;
    };
    void set_parts(const Parts& parts);

    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine CreateAccount();
    engine::Routine SendStatistic(MVPlayFabHelper* helper, const std::string& name, int value);
    engine::Routine GetStatistic(MVPlayFabHelper* helper);
    void SetDialogInteractable(bool interactable);
    void ShowResult(const std::string& text);

    engine::Ref<engine::InputField> _acountNameField;
    engine::Ref<engine::Button> _createAccountButton;
    engine::Ref<engine::InputField> _statisticIdField;
    engine::Ref<engine::InputField> _statisticValueField;
    engine::Ref<engine::Button> _sendStatisticButton;
    engine::Ref<engine::Button> _getStatisticButton;
    engine::Ref<TMPTextAreaSizeFitter> _resultTextArea;
};

}  // namespace morvella
