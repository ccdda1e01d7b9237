/*
 * Edits the receipt upload settings and sends a test upload. Show copies the saved settings into
 * the fields, and Hide copies them back and saves, so in between the fields can differ from the
 * record. TestUpload takes the address and field names from the record and the JSON from the dummy
 * text area, checks the address and names, then sends the text with a screenshot. Its early exits
 * and the upload's callback all go through ShowResult, which unlocks the group and drops the
 * picture.
 */
#include "devtools/DebugMenuReceipt.h"

#include "core/save/SaveDataStream.h"
#include "engine/core/Log.h"
#include "engine/platform/WebService.h"
#include "engine/scene/TypeRegistry.h"
#include "online/ReceiptDataController.h"

namespace morvella {
namespace {

const engine::Logger kLog{"devtools"};
constexpr int kPictureWidth = 300;
constexpr int kTimeoutSeconds = 5;

/// A raw form field: no file name or content type, the web layer's defaults apply.
engine::WebFormPart RawField(const std::string& name, engine::Bytes bytes) {
    // The bytes are taken by value and moved on, so passing _picture leaves the member intact and
    // gives the form its own copy.
    return {name, {}, {}, std::move(bytes)};
}

}  // namespace

MV_REGISTER_COMPONENT(DebugMenuReceipt);

void DebugMenuReceipt::Reflect(engine::Reflector& r) {
    DebugMenuComponentBase::Reflect(r);
    r("group", _group)("toggleEnableReceipt", _toggleEnableReceipt)("inputURL", _inputURL)(
        "inputUploadLocation", _inputUploadLocation)("inputFormTextField", _inputFormTextField)(
        "inputFormImageField", _inputFormImageField)("buttonToTest", _buttonToTest)(
        "textToShowResult", _textToShowResult)("buttonToGenerateDummyJson", _buttonToGenerateDummyJson)(
        "textToShowDummyJson", _textToShowDummyJson);
}

void DebugMenuReceipt::set_parts(const Parts& p) {
    _group = p.group, _toggleEnableReceipt = p.toggleEnableReceipt, _inputURL = p.inputURL;
    _inputUploadLocation = p.inputUploadLocation, _inputFormTextField = p.inputFormTextField;
    _inputFormImageField = p.inputFormImageField, _buttonToTest = p.buttonToTest;
    _textToShowResult = p.textToShowResult, _buttonToGenerateDummyJson = p.buttonToGenerateDummyJson;
    _textToShowDummyJson = p.textToShowDummyJson;
}

void DebugMenuReceipt::Show(DebugMenuControllerBase*) {
    // This page does not keep the controller: it blocks only its own group.
    _savedata = SaveDataStream::TryGetOrLoadPlayerSaveData();
    if (engine::Toggle* t = _toggleEnableReceipt.get()) t->SetIsOnWithoutNotify(_savedata->isEnableReceipt());
    if (engine::InputField* f = _inputURL.get()) f->set_text(_savedata->receiptServerURL());
    if (engine::InputField* f = _inputUploadLocation.get()) f->set_text(_savedata->receiptServerUpload());
    if (engine::InputField* f = _inputFormTextField.get()) f->set_text(_savedata->formTextField());
    if (engine::InputField* f = _inputFormImageField.get()) f->set_text(_savedata->formImageField());
    // A test cut off by closing the dialog never called back: the page is usable again.
    if (!_upload.IsRunning())
        if (engine::CanvasGroup* g = _group.get()) g->set_interactable(true);
    DebugMenuListeners::OnClick(_buttonToTest.get(), this, &DebugMenuReceipt::OnClickTest);
    DebugMenuListeners::OnClick(_buttonToGenerateDummyJson.get(), this,
                                &DebugMenuReceipt::OnClickGenerateDummyJson);
}

void DebugMenuReceipt::Hide() {
    // Fetched again, so the edits go into the record as it is now and not into the one Show saw. A
    // setting whose control is missing keeps its saved value.
    _savedata = SaveDataStream::TryGetOrLoadPlayerSaveData();
    if (engine::Toggle* t = _toggleEnableReceipt.get()) _savedata->set_isEnableReceipt(t->isOn());
    if (engine::InputField* f = _inputURL.get()) _savedata->set_receiptServerURL(f->text());
    if (engine::InputField* f = _inputUploadLocation.get()) _savedata->set_receiptServerUpload(f->text());
    if (engine::InputField* f = _inputFormTextField.get()) _savedata->set_formTextField(f->text());
    if (engine::InputField* f = _inputFormImageField.get()) _savedata->set_formImageField(f->text());
    // Takes off the two handlers that Show added; the next Show adds them again.
    DebugMenuListeners::RemoveClick(_buttonToTest.get(), this, &DebugMenuReceipt::OnClickTest);
    DebugMenuListeners::RemoveClick(_buttonToGenerateDummyJson.get(), this,
                                    &DebugMenuReceipt::OnClickGenerateDummyJson);
    SaveDataStream::SavePlayerSaveData(_savedata, false);
}

void DebugMenuReceipt::OnClickGenerateDummyJson() {
    TMPTextAreaSizeFitter* area = _textToShowDummyJson.get();
    engine::Text* text = area ? area->target() : nullptr;
    if (!text) return;
    text->set_richText(false);
    // TestUpload reads this same label, so the text shown here is what a later test sends.
    text->set_text(ToJson(ReceiptDataHelper::CreateOldDummyReceiptData()).dump(2));
    area->Fit();
}

void DebugMenuReceipt::OnClickTest() {
    // One test at a time, since runs share _picture and _jsonData. The locked group alone is not
    // enough, because the page may have no group.
    if (_upload.IsRunning()) return;
    _upload = StartRoutine(TestUpload());
}

// Ends a test: the group is unlocked and the picture freed even when there is no label for the
// text.
void DebugMenuReceipt::ShowResult(const std::string& text) {
    if (engine::Text* result = _textToShowResult.get()) {
        result->set_richText(false);
        result->set_text(text);
    }
    if (engine::CanvasGroup* g = _group.get()) g->set_interactable(true);
    _picture.clear();
}

engine::Routine DebugMenuReceipt::TestUpload() {
    if (engine::CanvasGroup* g = _group.get()) g->set_interactable(false);
    // The address saved before: edits on the page reach the record only when it is hidden.
    const std::shared_ptr<PlayerSaveData> save = SaveDataStream::TryGetOrLoadPlayerSaveData();
    const std::string url = save->urlToUploadReceiptData();
    TMPTextAreaSizeFitter* area = _textToShowDummyJson.get();
    // Without a label, _jsonData keeps what an earlier test read, and that is sent again.
    if (area && area->target()) _jsonData = area->target()->text();
    const std::string json = _jsonData;
    // Taken before the checks below, so the early exits too depend on ShowResult to free it.
    _picture = ReceiptDataHelper::TakeScreenshot(nullptr, kPictureWidth);
    // The log gets the redacted address, while the request uses the full one.
    kLog.Info("URL: {}", engine::WebService::RedactedUrl(url));
    kLog.Info("Json: {}", json);
    if (!ReceiptDataHelper::IsUploadAddress(url)) {
        ShowResult("Not sent: the address is not https:// with a host");
        co_return;
    }
    const std::string textField = save->formTextField(), imageField = save->formImageField();
    // Field names stand inside quotes in the headers of a multipart form, where a quote or line
    // break would cut the name short.
    if (!ReceiptDataHelper::IsPlainFieldName(textField) || !ReceiptDataHelper::IsPlainFieldName(imageField)) {
        ShowResult("Not sent: a form field name is empty or holds a quote, backslash or line break");
        co_return;
    }
    std::vector<engine::WebFormPart> form;
    form.push_back(RawField(textField, engine::Bytes(json.begin(), json.end())));
    form.push_back(RawField(imageField, _picture));
    engine::Ref<DebugMenuReceipt> self(this);
    // The success flag is ignored, as the text is shown either way.
    ReceiptDataHelper::UploadCallback done = [self](bool, const std::string& text) {
        if (DebugMenuReceipt* page = self.get()) page->ShowResult(text);
    };
    engine::RoutineHandle sending =
        StartRoutine(ReceiptDataHelper::UploadProcess(url, form, done, kTimeoutSeconds));
    // Waiting here keeps url, form and done alive during the upload, and keeps _upload running so
    // that OnClickTest turns away a second click.
    co_await sending;
}

}  // namespace morvella
