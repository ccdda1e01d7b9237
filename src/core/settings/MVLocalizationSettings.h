#pragma once
// The text keys of every system dialog, printed receipt line and ranking notice. The key
// bundles give their keys to a dialog's localized texts, each only when that text exists; a
// text shows its new key at once in the current language.

#include <vector>

#include "core/localization/LocalizationKey.h"
#include "core/settings/MVSettingsAsset.h"

namespace morvella {

class TMPLocalizedText;

class MVLocalizationSettings : public MVSettingsAsset {
public:
    struct FormKeys {
        LocalizationKey titleKey{};
        LocalizationKey contentKey{};

        void SetLocalizationKey(TMPLocalizedText* title, TMPLocalizedText* content) const;
        void Reflect(engine::Reflector& r) { r("titleKey", titleKey)("contentKey", contentKey); }
    };

    /// A yes/no dialog's keys.
    struct ConditionFormKeys : FormKeys {
        LocalizationKey yesButtonKey{};
        LocalizationKey noButtonKey{};

        void SetLocalizationKey(TMPLocalizedText* title, TMPLocalizedText* content, TMPLocalizedText* yes,
                                TMPLocalizedText* no) const;
        void Reflect(engine::Reflector& r) {
            FormKeys::Reflect(r);
            r("yesButtonKey", yesButtonKey)("noButtonKey", noButtonKey);
        }
    };

    /// A one-button notice's keys.
    struct NotificationFormKeys : FormKeys {
        LocalizationKey confirmButtonKey{};

        void SetLocalizationKey(TMPLocalizedText* title, TMPLocalizedText* content,
                                TMPLocalizedText* ok) const;
        void Reflect(engine::Reflector& r) {
            FormKeys::Reflect(r);
            r("confirmButtonKey", confirmButtonKey);
        }
    };

    /// Texts of the checkpoint card.
    struct Checkpoint {
        /// Shown until the route reaches the checkpoint.
        LocalizationKey contentKey_IsNoeReached() const { return _contentKey_IsNotReached; }
        const std::vector<LocalizationKey>& contentKeys() const { return _contentKeys; }
        const std::vector<LocalizationKey>& contentKeys_Give() const { return _contentKeys_Give; }

        void Reflect(engine::Reflector& r) {
            r("_contentKey_IsNotReached", _contentKey_IsNotReached)("_contentKeys", _contentKeys)(
                "_contentKeys_Give", _contentKeys_Give);
        }

        LocalizationKey _contentKey_IsNotReached{};
        std::vector<LocalizationKey> _contentKeys;
        std::vector<LocalizationKey> _contentKeys_Give;
    };

    /// The heading of one score section of the receipt; `type` is ScoreData::ScoreType's number
    /// (Attach 0, Eaten 1, Item 2, Other 3).
    struct ScoreTypeKey {
        int type = 0;
        LocalizationKey key{};

        void Reflect(engine::Reflector& r) { r("type", type)("key", key); }
    };

    /// Where a page stands in a multi-page text.
    enum class SequenceTextFormState { First = 0, Middle = 1, Last = 2, Invalid = 3 };

    /// The ordered page keys of a multi-page text.
    struct SequenceTextKeys {
        std::vector<LocalizationKey> contentKeys;

        /// The page after `index`; `key` is left alone when the answer is Invalid.
        SequenceTextFormState GetNext(int index, LocalizationKey& key) const;
        SequenceTextFormState GetPrev(int index, LocalizationKey& key) const;
        void Reflect(engine::Reflector& r) { r("contentKeys", contentKeys); }
    };

    const ConditionFormKeys& requireNetwork() const { return _requireNetwork; }
    const ConditionFormKeys& softUpdate() const { return _softUpdate; }
    const NotificationFormKeys& hardUpdate() const { return _hardUpdate; }
    const ConditionFormKeys& createAccount() const { return _createAccount; }
    const ConditionFormKeys& inputName() const { return _inputName; }
    const NotificationFormKeys& createAccount_Success() const { return _createAccount_Success; }
    const NotificationFormKeys& createAccount_Failre() const { return _createAccount_Failure; }
    const ConditionFormKeys& analytics() const { return _analytics; }
    const Checkpoint& checkpoint() const { return _checkpoint; }
    LocalizationKey receiptSubtotal() const { return _receiptSubtotal; }
    LocalizationKey receiptTotal() const { return _receiptTotal; }
    LocalizationKey receiptBestRecord() const { return _receiptBestScore; }
    LocalizationKey receiptNewRecord() const { return _receiptNewRecord; }
    const std::vector<ScoreTypeKey>& scoreTypeKeys() const { return _scoreTypeKeys; }
    const FormKeys& commercialTransaction() const { return _commercialTransaction; }
    LocalizationKey rankIn() const { return _rankIn; }
    LocalizationKey rankUp() const { return _rankUp; }

    void Reflect(engine::Reflector& r) override;

private:
    ConditionFormKeys _requireNetwork;
    ConditionFormKeys _softUpdate;
    NotificationFormKeys _hardUpdate;
    ConditionFormKeys _createAccount;
    ConditionFormKeys _inputName;
    NotificationFormKeys _createAccount_Success;
    NotificationFormKeys _createAccount_Failure;
    ConditionFormKeys _analytics;
    Checkpoint _checkpoint;
    LocalizationKey _receiptSubtotal{};
    LocalizationKey _receiptTotal{};
    LocalizationKey _receiptBestScore{};
    LocalizationKey _receiptNewRecord{};
    std::vector<ScoreTypeKey> _scoreTypeKeys;
    FormKeys _commercialTransaction;
    LocalizationKey _rankIn{};
    LocalizationKey _rankUp{};
};

}  // namespace morvella
