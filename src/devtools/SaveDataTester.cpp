/*
 * Views and edits the save record as JSON text in a label. Loading fetches the record from
 * SaveDataStream and displays it; saving parses the label's text back into a new record, and only
 * a complete success reaches the file. `_saveData` holds the record last loaded or saved, so it
 * can be displayed again without another fetch.
 */
#include "devtools/SaveDataTester.h"

#include "core/save/SaveDataStream.h"
#include "core/save/SaveDataView.h"
#include "devtools/DevTextHelpers.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger kLog{"demo"};

}  // namespace

MV_REGISTER_COMPONENT(SaveDataTester);
MV_REGISTER_METHOD(SaveDataTester, OnClickLoading);
MV_REGISTER_METHOD(SaveDataTester, OnClickSaving);
MV_REGISTER_METHOD(SaveDataTester, OnClickAddStageData);
MV_REGISTER_METHOD(SaveDataTester, OnClickClear);

void SaveDataTester::Say(const std::string& text) {
    if (engine::Text* status = _statusLabel.get()) status->set_text(text);
}

void SaveDataTester::SetJsonText(const PlayerSaveData& record) {
    TMPTextAreaSizeFitter* fitter = _fitter.get();
    engine::Text* target = fitter ? fitter->target() : nullptr;
    if (!target) return;
    // Shown as written: a record's texts are no markup.
    target->set_richText(false);
    target->set_text(SaveDataView::ToIndentedJson(record));
    // Fits the height to the text, so it has to follow set_text.
    fitter->FitVerticalSize();
}

void SaveDataTester::OnClickLoading() {
    _saveData = SaveDataStream::TryGetOrLoadPlayerSaveData();
    SetJsonText(*_saveData);
    if (engine::Text* path = _pathLabel.get()) path->set_text(SaveDataStream::playerSaveDataPath().string());
}

// Works in three steps, each with its own reason: the text must parse, the top level must be an
// object, and the fields must read without error. For example, "[1]" is valid JSON but stops at
// the second step.
bool SaveDataTester::TryReadRecord(const std::string& text, PlayerSaveData& record, std::string& why) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& ex) {
        why = "not valid JSON (at byte " + std::to_string(ex.byte) + ")";
        return false;
    }
    if (!json.is_object()) {
        why = "not a JSON object";
        return false;
    }
    // Read into a local first, so a failure halfway leaves the caller's `record` untouched. Fields
    // that the text leaves out keep their defaults.
    PlayerSaveData read;
    // Unknown keys are let through, so an extra key alone does not reject an edit.
    engine::ReadContext context("edited save record", engine::ReadContext::Errors::Counted,
                                engine::ReadContext::UnknownKeys::Allowed);
    if (!engine::ReadFields(json, read, context)) {
        why = "malformed value(s) at " + SaveDataStream::MalformedKeys(json);
        return false;
    }
    record = std::move(read);
    return true;
}

void SaveDataTester::OnClickSaving() {
    TMPTextAreaSizeFitter* fitter = _fitter.get();
    engine::Text* target = fitter ? fitter->target() : nullptr;
    if (!target) return;
    auto record = std::make_shared<PlayerSaveData>();
    std::string why;
    if (!TryReadRecord(target->text(), *record, why)) {
        kLog.Warning("Save data tester: the edit is no save record ({}); the file is left as it was", why);
        Say("Not saved: " + why);
        return;
    }
    // The shown id is masked: the cached one stays.
    record->set_playerID(SaveDataStream::TryGetOrLoadPlayerSaveData()->playerID());
    SaveDataStream::SavePlayerSaveData(record, true);
    _saveData = record;
    Say("Saved");
}

void SaveDataTester::OnClickAddStageData() {
    // Puts the held record back in the label, which drops edits not yet saved. Before the first
    // load or save there is nothing to show.
    if (_saveData) SetJsonText(*_saveData);
}

void SaveDataTester::OnClickClear() {
    // A default record is written first, then loaded again, and OnClickLoading refreshes both
    // `_saveData` and the label.
    SaveDataStream::SavePlayerSaveData(std::make_shared<PlayerSaveData>(), false);
    SaveDataStream::LoadPlayerSaveData();
    OnClickLoading();
}

}  // namespace morvella
