/*
 * Runs statistic requests as coroutines and shows their answers. A click handler checks its input
 * and the helper, then starts a routine that locks the dialog, runs the request on the helper,
 * waits for it and unlocks the dialog. The answer comes separately, through a callback that ends
 * in ShowResult or the log. Page and helper are held as engine Refs and checked before use, since
 * a request spans frames.
 */
#include "devtools/DebugMenuPlayFab.h"

#include "core/helpers/MVGlobalExtensions.h"
#include "devtools/DevTextHelpers.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "online/MVPlayFabHelper.h"

namespace morvella {
namespace {

const engine::Logger kLog{"devtools"};

// Narrows the shared helper to the type that has the statistics calls. A cast of null gives null,
// so a missing helper and one of another type both end in the warning and a null return, on which
// the click handlers stop.
MVPlayFabHelper* Helper() {
    auto* helper = dynamic_cast<MVPlayFabHelper*>(BasePlayFabHelper::instance());
    if (!helper) kLog.Warning("Debug menu: there is no backend helper to send with");
    return helper;
}

}  // namespace

MV_REGISTER_COMPONENT(DebugMenuPlayFab);

void DebugMenuPlayFab::Reflect(engine::Reflector& r) {
    DebugMenuComponentBase::Reflect(r);
    r("acountNameField", _acountNameField)("createAccountButton", _createAccountButton)(
        "statisticIdField", _statisticIdField)("statisticValueField", _statisticValueField)(
        "sendStatisticButton", _sendStatisticButton)("getStatisticButton", _getStatisticButton)(
        "resultTextArea", _resultTextArea);
}

void DebugMenuPlayFab::set_parts(const Parts& p) {
    _acountNameField = p.acountNameField, _createAccountButton = p.createAccountButton;
    _statisticIdField = p.statisticIdField, _statisticValueField = p.statisticValueField;
    _sendStatisticButton = p.sendStatisticButton, _getStatisticButton = p.getStatisticButton;
    _resultTextArea = p.resultTextArea;
}

void DebugMenuPlayFab::Show(DebugMenuControllerBase* controller) {
    // SetDialogInteractable reads _controller, which this class does not set itself, so the
    // controller has to go through the base class.
    DebugMenuComponentBase::Show(controller);
    DebugMenuListeners::OnClick(_createAccountButton.get(), this, &DebugMenuPlayFab::OnClickCreateAccount);
    DebugMenuListeners::OnClick(_sendStatisticButton.get(), this, &DebugMenuPlayFab::OnClickSendStatistic);
    DebugMenuListeners::OnClick(_getStatisticButton.get(), this, &DebugMenuPlayFab::OnClickGetStatistic);
}

void DebugMenuPlayFab::SetDialogInteractable(bool interactable) {
    if (DebugMenuControllerBase* controller = _controller.get()) controller->SetInteractable(interactable);
}

void DebugMenuPlayFab::ShowResult(const std::string& text) {
    TMPTextAreaSizeFitter* area = _resultTextArea.get();
    engine::Text* label = area ? area->target() : nullptr;
    if (!label) {
        kLog.Info("{}", LoggableText(text));
        return;
    }
    // Statistic names come from the backend: shown as written.
    label->set_richText(false);
    label->set_text(text);
    area->Fit();
}

void DebugMenuPlayFab::OnClickCreateAccount() {
    StartRoutine(CreateAccount());
}

engine::Routine DebugMenuPlayFab::CreateAccount() {
    SetDialogInteractable(false);
    co_await engine::NextFrame();
    SetDialogInteractable(true);
}

void DebugMenuPlayFab::OnClickSendStatistic() {
    engine::InputField* idField = _statisticIdField.get();
    engine::InputField* valueField = _statisticValueField.get();
    // Parsed before the helper is looked up, so bad text ends the click without the missing-helper
    // warning. An unset value field counts as no number, while an unset id field below sends an
    // empty name.
    const std::optional<int> value = valueField ? ParseWholeNumber(valueField->text()) : std::nullopt;
    if (!value) return;
    MVPlayFabHelper* helper = Helper();
    if (!helper) return;
    StartRoutine(SendStatistic(helper, idField ? idField->text() : std::string(), *value));
}

engine::Routine DebugMenuPlayFab::SendStatistic(MVPlayFabHelper* helper, const std::string& nameIn,
                                                int value) {
    // Copied into the coroutine frame before the first wait: nameIn refers to a temporary of the
    // click handler, which is gone once that statement ends.
    const std::string name = nameIn;
    engine::Ref<MVPlayFabHelper> backend(helper);
    SetDialogInteractable(false);
    engine::Ref<DebugMenuPlayFab> self(this);
    // Captures a Ref instead of the bare page pointer, because the page may be gone when the
    // answer arrives.
    MVPlayFabHelper::UpdateStatisticsCallback done = [self](bool ok, const auto*, const auto*) {
        if (DebugMenuPlayFab* page = self.get())
            page->ShowResult(
                MVGlobalExtensions::E_Format("Send statistic data : {0}", ok ? "success" : "failed"));
    };
    // The upload is a routine of the helper, not of the page; this one only waits on its handle.
    if (MVPlayFabHelper* h = backend.get()) {
        engine::RoutineHandle sending =
            h->StartRoutine(h->ProcessUploadValueToStatistics(name, value, done, true));
        co_await sending;
    }
    // Unlocks after success and failure alike, since the outcome goes only to the callback.
    SetDialogInteractable(true);
}

void DebugMenuPlayFab::OnClickGetStatistic() {
    if (MVPlayFabHelper* helper = Helper()) StartRoutine(GetStatistic(helper));
}

engine::Routine DebugMenuPlayFab::GetStatistic(MVPlayFabHelper* helper) {
    engine::Ref<MVPlayFabHelper> backend(helper);
    SetDialogInteractable(false);
    engine::Ref<DebugMenuPlayFab> self(this);
    MVPlayFabHelper::StatisticsInfoCallback done =
        [self](bool ok, const std::vector<MVPlayFabHelper::PlayerStatisticsInfo>* list) {
            DebugMenuPlayFab* page = self.get();
            if (!page) return;
            // A failed read is only logged, so the text area keeps its earlier text.
            if (!ok || !list) {
                kLog.Info("Get statistics failed.");
                return;
            }
            // Builds one line per statistic. A name "wins" that is an entry, at position 3 with
            // iteration 2, gives "name : wins, isEntry : True, position : 3(2)". An empty list
            // shows empty text.
            std::string text;
            for (const auto& info : *list)
                text += MVGlobalExtensions::E_Format("name : {0}, isEntry : {1}, position : {2}({3})\n",
                                                     info.name, info.isEntry ? "True" : "False",
                                                     info.position, info.iteration);
            page->ShowResult(text);
        };
    if (MVPlayFabHelper* h = backend.get()) {
        engine::RoutineHandle reading = h->StartRoutine(h->ProcessGetPlayerStatisticsInfo(done));
        co_await reading;
    }
    SetDialogInteractable(true);
}

}  // namespace morvella
