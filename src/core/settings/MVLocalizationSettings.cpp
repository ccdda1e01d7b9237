/*
 * Lists the asset's fields for reading by name, hands key bundles to dialog texts, and steps
 * through the pages of a multi-page text. The yes/no and one-button bundles pass title and content
 * on to the plain form bundle, then set their own buttons. Paging keeps no position of its own:
 * the caller holds the index and passes it in on each call.
 */
#include "core/settings/MVLocalizationSettings.h"

#include "core/localization/TMPLocalizedText.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_ASSET(MVLocalizationSettings);

void MVLocalizationSettings::Reflect(engine::Reflector& r) {
    // Each string is the key looked up in the settings file, so renaming one makes existing files
    // lose that value and fall back to the default.
    r("_requireNetwork", _requireNetwork)("_softUpdate", _softUpdate)("_hardUpdate", _hardUpdate)(
        "_createAccount", _createAccount)("_inputName", _inputName)(
        "_createAccount_Success", _createAccount_Success)("_createAccount_Failure", _createAccount_Failure)(
        "_analytics", _analytics)("_checkpoint", _checkpoint)("_receiptSubtotal", _receiptSubtotal)(
        "_receiptTotal", _receiptTotal)("_receiptBestScore", _receiptBestScore)(
        "_receiptNewRecord", _receiptNewRecord)("_scoreTypeKeys", _scoreTypeKeys)(
        "_commercialTransaction", _commercialTransaction)("_rankIn", _rankIn)("_rankUp", _rankUp);
}

namespace {

void GiveKey(TMPLocalizedText* text, LocalizationKey key) {
    if (text) text->SetLocalizationKey(key);
}

}  // namespace

void MVLocalizationSettings::FormKeys::SetLocalizationKey(TMPLocalizedText* title,
                                                          TMPLocalizedText* content) const {
    GiveKey(title, titleKey);
    GiveKey(content, contentKey);
}

void MVLocalizationSettings::ConditionFormKeys::SetLocalizationKey(TMPLocalizedText* title,
                                                                   TMPLocalizedText* content,
                                                                   TMPLocalizedText* yes,
                                                                   TMPLocalizedText* no) const {
    // The FormKeys:: prefix is needed because this overload hides the two-argument one of the
    // base.
    FormKeys::SetLocalizationKey(title, content);
    GiveKey(yes, yesButtonKey);
    GiveKey(no, noButtonKey);
}

void MVLocalizationSettings::NotificationFormKeys::SetLocalizationKey(TMPLocalizedText* title,
                                                                      TMPLocalizedText* content,
                                                                      TMPLocalizedText* ok) const {
    FormKeys::SetLocalizationKey(title, content);
    GiveKey(ok, confirmButtonKey);
}

MVLocalizationSettings::SequenceTextFormState MVLocalizationSettings::SequenceTextKeys::GetNext(
    int index, LocalizationKey& key) const {
    const int n = static_cast<int>(contentKeys.size());
    // Index -1 is accepted and yields the first page, so a caller can start there. An empty list
    // gives Invalid for either direction, and the test for a negative result must come before the
    // cast to size_t.
    if (index + 1 >= n || index + 1 < 0) return SequenceTextFormState::Invalid;
    key = contentKeys[static_cast<size_t>(index + 1)];
    // With three keys, index 0 yields key 1 and Middle, and index 1 yields key 2 and Last. A
    // single page reached from -1 is reported as Last, since this direction never answers First.
    return index + 2 < n ? SequenceTextFormState::Middle : SequenceTextFormState::Last;
}

MVLocalizationSettings::SequenceTextFormState MVLocalizationSettings::SequenceTextKeys::GetPrev(
    int index, LocalizationKey& key) const {
    const int n = static_cast<int>(contentKeys.size());
    // An index equal to the page count is accepted and yields the last page, the mirror of -1 in
    // GetNext.
    if (index - 1 < 0 || index - 1 >= n) return SequenceTextFormState::Invalid;
    key = contentKeys[static_cast<size_t>(index - 1)];
    // With three keys, index 2 yields key 1 and Middle, and index 1 yields key 0 and First.
    return index - 2 >= 0 ? SequenceTextFormState::Middle : SequenceTextFormState::First;
}

}  // namespace morvella
