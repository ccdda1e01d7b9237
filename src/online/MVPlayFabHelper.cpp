/*
 * Makes the player's online account, names it, logs in with it and stores its ids in the save
 * record. The static routines each send one request and poll its shared pending state once per
 * frame, while the member flows put the network check, the loading display and the dialogs around
 * them. ProcessAccountConnection is the outermost flow: it has an account created when none is
 * saved, writes the ids to the save, and then logs in with the saved custom id. Answers reach a
 * flow through callbacks that write into the waiting coroutine's own locals, so a child routine
 * has to be awaited before those locals are read.
 */
#include "online/MVPlayFabHelper.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>

#include "core/helpers/MVNetworkUtility.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Crypto.h"
#include "engine/scene/TypeRegistry.h"
#include "online/OnlineServices.h"
#include "online/PlayFabRequest.h"
#include "online/backend/BackendSettings.h"
#include "startup/GlobalSceneUI.h"
#include "startup/WaitForRoutine.h"
#include "ui/forms/BaseGeneralFormProvider.h"
#include "ui/forms/InputFieldForm.h"

namespace morvella {
namespace {

const engine::Logger log{"online"};

using nlohmann::json;
using playfab::HideLoading;
using playfab::MakePending;
using playfab::ShowLoading;

// Null when there are no game settings; the callers then leave the dialog's text as it was.
const MVLocalizationSettings* Keys() {
    const MVGameSettings* settings = MVGameSettings::main();
    return settings ? settings->mvLocalizationSettings().get() : nullptr;
}

}  // namespace

MV_REGISTER_COMPONENT(MVPlayFabHelper);

void MVPlayFabHelper::Reflect(engine::Reflector& r) {
    r("_backendSettings", _backendSettings);
}

void MVPlayFabHelper::Awake() {
    BasePlayFabHelper::Awake();
    // The client follows this helper's settings unless a test installed its own.
    if (!backend::BackendClient::IsInstalled()) backend::BackendClient::Current(_backendSettings.get());
}

backend::BackendClient& MVPlayFabHelper::Client() {
    return backend::BackendClient::Current();
}

// --- Queries and commands ---

bool MVPlayFabHelper::IsLoggedIn() {
    return Client().IsClientLoggedIn();
}

// Judged by the saved custom id alone. It says nothing about a session, which is what IsLoggedIn
// asks the client.
bool MVPlayFabHelper::IsCreatedAccount() {
    return !SaveDataStream::TryGetOrLoadPlayerSaveData()->playerID().empty();
}

// Touches only the client: the ids in the save stay, so IsCreatedAccount is unchanged and a later
// Login can still use them.
void MVPlayFabHelper::Logout() {
    if (IsLoggedIn()) Client().ForgetAllCredentials();
}

bool MVPlayFabHelper::TryCreateNewGUID(std::string& customId) {
    engine::Bytes bytes;
    // Never the engine's generator: stages fix its state.
    if (!engine::Crypto::TryRandomBytes(16, bytes)) return false;
    // The low four bits stay random and the high four become 4, so the GUID's third group starts
    // with 4: 0xA7 turns into 0x47.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    // The top two bits become binary 10, so the fourth group starts with 8, 9, A or B: 0xF3 turns
    // into 0xB3.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    const std::string hex = engine::Crypto::ToHex(bytes);
    const engine::DateTime now = engine::DateTime::Now();
    // Six clock digits and a hyphen go before the GUID, whose 32 hex digits are cut 8-4-4-4-12. At
    // 09:05:07 the id starts with "090507-".
    customId =
        fmt::format("{:02}{:02}{:02}-{}-{}-{}-{}-{}", now.hour(), now.minute(), now.second(),
                    hex.substr(0, 8), hex.substr(8, 4), hex.substr(12, 4), hex.substr(16, 4), hex.substr(20));
    return true;
}

std::string MVPlayFabHelper::CreateNewGUID() {
    std::string id;
    return TryCreateNewGUID(id) ? id : std::string();
}

// Checks the length only, with both limits included; the characters themselves are not looked at.
// An empty name is refused whatever the settings say.
bool MVPlayFabHelper::CheckAccountName(const std::string& name) {
    if (name.empty()) return false;
    const MVGameSettings* settings = MVGameSettings::main();
    const int minLength = settings ? settings->minNameLength() : 4;
    const int maxLength = settings ? settings->maxNameLength() : 10;
    // Counted in 16-bit units, as the name field counts them.
    int length = 0;
    for (size_t i = 0; i < name.size();) {
        auto c = static_cast<unsigned char>(name[i]);
        // The lead byte alone gives the length of a UTF-8 sequence, and the continuation bytes are
        // stepped over unread, so the count holds for valid UTF-8.
        int bytes = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // A four-byte character needs a surrogate pair in UTF-16 and counts as 2. Two plain
        // letters and one such character make 1 + 1 + 2 = 4, which just meets the fallback
        // minimum.
        length += bytes == 4 ? 2 : 1;
        i += static_cast<size_t>(bytes);
    }
    return length >= minLength && length <= maxLength;
}

// --- Request routines ---

engine::Routine MVPlayFabHelper::CreateAccount(const CreateAccountCallback& callbackIn) {
    // For a reference parameter a coroutine keeps only the reference, so the callback is copied
    // into the frame to outlive the waits below.
    const CreateAccountCallback callback = callbackIn;
    std::string customId;
    // The id is drawn last, once the other two conditions have passed. All three refusals look the
    // same to the callback: false, an empty id and no error.
    if (IsLoggedIn() || IsCreatedAccount() || !TryCreateNewGUID(customId)) {
        if (callback) callback(false, {}, nullptr, nullptr);
        co_return;
    }
    backend::BackendClient::Success<LoginResult> onSuccess;
    backend::BackendClient::Failure onError;
    // Fills the two empty handlers so that they record the answer in `pending`; it has to run
    // before the request is sent with them.
    auto pending = MakePending(onSuccess, onError);
    // `true` lets the backend make an account for an id it does not know. Login sends the same
    // request with `false`, so there an unknown id is an error.
    Client().LoginWithCustomID({customId, true}, onSuccess, onError);
    // However fast the answer, the creation takes at least `timeout` of game time.
    float countdown = timeout;
    // Both conditions must end. With the default of 7 seconds, an answer after 2 is reported at
    // about 7, and an answer after 9 at about 9.
    while (pending->waiting || countdown > 0) {
        co_await engine::NextFrame();
        countdown -= engine::Time::deltaTime();
    }
    // The pointers lead into `pending` and are lent for the call, so a callback copies what it
    // wants to keep. The custom id is passed on failure too.
    if (callback)
        callback(pending->ok, customId, pending->reply ? &*pending->reply : nullptr,
                 pending->error ? &*pending->error : nullptr);
}

engine::Routine MVPlayFabHelper::Login(const std::string& customIdIn, const LoginCallback& callbackIn) {
    const std::string customId = customIdIn;
    const LoginCallback callback = callbackIn;
    // The save must already hold an id, although the one sent is the argument.
    // ProcessAccountConnection therefore writes the save before it logs in.
    if (IsLoggedIn() || !IsCreatedAccount()) {
        if (callback) callback(false, nullptr, nullptr);
        co_return;
    }
    backend::BackendClient::Success<LoginResult> onSuccess;
    backend::BackendClient::Failure onError;
    auto pending = MakePending(onSuccess, onError);
    Client().LoginWithCustomID({customId, false}, onSuccess, onError);
    while (pending->waiting) co_await engine::NextFrame();
    if (callback)
        callback(pending->ok, pending->reply ? &*pending->reply : nullptr,
                 pending->error ? &*pending->error : nullptr);
    co_await engine::NextFrame();
}

engine::Routine MVPlayFabHelper::Rename(const std::string& nameIn, const RenameCallback& callbackIn) {
    const std::string name = nameIn;
    const RenameCallback callback = callbackIn;
    // Asks for a session but not for a saved account, because ProcessCreateAccount renames before
    // the new ids are saved.
    if (!IsLoggedIn()) {
        if (callback) callback(false, nullptr, nullptr);
        co_return;
    }
    backend::BackendClient::Success<backend::UpdateUserTitleDisplayNameResult> onSuccess;
    backend::BackendClient::Failure onError;
    auto pending = MakePending(onSuccess, onError);
    // Sent exactly as typed.
    Client().UpdateUserTitleDisplayName({name}, onSuccess, onError);
    while (pending->waiting) co_await engine::NextFrame();
    if (callback)
        callback(pending->ok, pending->reply ? &*pending->reply : nullptr,
                 pending->error ? &*pending->error : nullptr);
    co_await engine::NextFrame();
}

// --- Dialogs ---

BaseConditionForm* MVPlayFabHelper::NameForm() const {
    BaseGeneralFormProvider* provider = BaseGeneralFormProvider::instance();
    return provider ? provider->GetInputFieldForm() : nullptr;
}

std::string MVPlayFabHelper::TypedName(BaseConditionForm& form) const {
    // A form of another kind gives an empty text, and ProcessCreateAccount passes that on as the
    // name.
    auto* input = dynamic_cast<InputFieldForm*>(&form);
    return input ? input->inputedText() : std::string();
}

// `shown` points into the caller's frame, so the caller has to wait for this routine before its
// local goes away. It is cleared first, which makes a null form read as not shown.
engine::Routine MVPlayFabHelper::ShowForm(BaseForm* form, bool* shown) {
    *shown = false;
    if (!form) co_return;
    // A busy form refuses the show, and says so.
    const engine::RoutineHandle showing = form->StartShow(*this, *shown);
    co_await WaitForRoutine(showing);
}

engine::Routine MVPlayFabHelper::ShowNotice(bool success) {
    BaseGeneralFormProvider* provider = BaseGeneralFormProvider::instance();
    BaseNotificationForm* form = provider ? provider->GetNotificationForm() : nullptr;
    const MVLocalizationSettings* keys = Keys();
    if (form && keys)
        form->SetLocalizationKey(success ? keys->createAccount_Success() : keys->createAccount_Failre());
    bool shown = false;
    co_await WaitForRoutine(StartRoutine(ShowForm(form, &shown)));
    if (!shown) log.Warning("The account notice could not show; it is passed over");
}

// --- Flows ---

engine::Routine MVPlayFabHelper::ProcessCheckNetworkConnection(const NetworkCallback& actionIn) {
    const NetworkCallback action = actionIn;
    BaseGeneralFormProvider* provider = BaseGeneralFormProvider::instance();
    BaseConditionForm* form = provider ? provider->GetConditionForm() : nullptr;
    const MVLocalizationSettings* keys = Keys();
    if (form && keys) form->SetLocalizationKey(keys->requireNetwork());
    // Each round probes the network and, if that fails, asks the player. The loop ends when the
    // network answers, when the player says No, or when the question cannot show, since nobody
    // could then stop the retries.
    while (true) {
        bool reachable = false;
        ShowLoading();
        if (Client().IsLocal()) {
            reachable = true;
        } else {
            const std::function<void(bool)> probed = [&reachable](bool ok) { reachable = ok; };
            co_await WaitForRoutine(StartRoutine(MVNetworkUtility::CheckInternetConnection(probed)));
        }
        HideLoading();
        if (reachable) {
            if (action) action(true);
            co_return;
        }
        bool shown = false;
        co_await WaitForRoutine(StartRoutine(ShowForm(form, &shown)));
        // Covers a null form as well, because ShowForm reports it as not shown; `form` can be
        // dereferenced after this.
        if (!shown) {
            log.Warning("The network question could not show; the network check gives up");
            if (action) action(false);
            co_return;
        }
        // Only No gives up; Yes and Skip try again.
        if (form->result() == FormResult::No) {
            if (action) action(false);
            co_return;
        }
    }
}

// Goes through saved account, reminder, network, name, creation, rename and notice, and the first
// step that stops it reports once and ends the flow. Nothing is written to the save here: the ids
// go out through the action, and ProcessAccountConnection stores them.
engine::Routine MVPlayFabHelper::ProcessCreateAccount(const CreateAccountAction& actionIn,
                                                      bool checkIfCanCreateAccount) {
    const CreateAccountAction action = actionIn;
    auto report = [&action](CreateAccountStatus status, const std::string& name, const std::string& customId,
                            const std::string& playFabID) {
        if (action) action(status, name, customId, playFabID);
    };
    if (IsCreatedAccount()) {
        report(CreateAccountStatus::Existed, {}, {}, {});
        co_return;
    }
    // The reminder is consulted, and moved on, before anything shows.
    if (checkIfCanCreateAccount && !OnlineServices::CanNotifyToCreatePlayFabAccount()) {
        report(CreateAccountStatus::Skipped, {}, {}, {});
        co_return;
    }
    bool reachable = false;
    const NetworkCallback answered = [&reachable](bool ok) { reachable = ok; };
    co_await WaitForRoutine(StartRoutine(ProcessCheckNetworkConnection(answered)));
    if (!reachable) {
        report(CreateAccountStatus::Failed, {}, {}, {});
        co_return;
    }

    // The name is asked for before the creation request goes out, so a player who declines leaves
    // no account on the backend.
    BaseConditionForm* nameForm = NameForm();
    const MVLocalizationSettings* keys = Keys();
    if (nameForm && keys) nameForm->SetLocalizationKey(keys->inputName());
    bool shown = false;
    co_await WaitForRoutine(StartRoutine(ShowForm(nameForm, &shown)));
    if (!shown) {
        log.Warning("The name dialog could not show; no account is made now");
        report(CreateAccountStatus::Skipped, {}, {}, {});
        co_return;
    }
    // Any result other than No goes on to create the account with the text left in the dialog.
    if (nameForm->result() == FormResult::No) {
        report(CreateAccountStatus::Skipped, {}, {}, {});
        co_return;
    }
    const std::string name = TypedName(*nameForm);

    bool created = false;
    std::string customId, playFabID;
    std::optional<Error> failure;
    // Copies the values out, since the pointers belong to the request routine, which has finished
    // by the time they are read below.
    const CreateAccountCallback onCreated = [&](bool ok, const std::string& id, const LoginResult* reply,
                                                const Error* error) {
        created = ok;
        customId = id;
        if (reply) playFabID = reply->PlayFabId;
        if (error) failure = *error;
    };
    ShowLoading();
    co_await WaitForRoutine(StartRoutine(CreateAccount(onCreated)));
    HideLoading();
    if (!created) {
        if (failure) log.Error("{}", failure->GenerateErrorReport());
        co_await WaitForRoutine(StartRoutine(ShowNotice(false)));
        report(CreateAccountStatus::Failed, name, customId, {});
        co_return;
    }

    bool renamed = false;
    failure.reset();
    const RenameCallback onRenamed = [&](bool ok, const backend::UpdateUserTitleDisplayNameResult*,
                                         const Error* error) {
        renamed = ok;
        if (error) failure = *error;
    };
    // Rename needs the session that the creating login has just opened.
    ShowLoading();
    co_await WaitForRoutine(StartRoutine(Rename(name, onRenamed)));
    HideLoading();
    if (!renamed) {
        if (failure) log.Error("{}", failure->GenerateErrorReport());
        // The new account's ids are not kept, so nothing may go on writing to it.
        Logout();
        co_await WaitForRoutine(StartRoutine(ShowNotice(false)));
        // The ids are reported although the account is given up; the Failed status keeps
        // ProcessAccountConnection from saving them.
        report(CreateAccountStatus::Failed, name, customId, playFabID);
        co_return;
    }
    co_await WaitForRoutine(StartRoutine(ShowNotice(true)));
    report(CreateAccountStatus::Created, name, customId, playFabID);
}

engine::Routine MVPlayFabHelper::ProcessLoginAccount(const std::string& customIdIn,
                                                     const LoginAction& actionIn, bool checkNetwork) {
    const std::string customId = customIdIn;
    const LoginAction action = actionIn;
    // Both must hold. With a session but no saved id the flow goes on, Login refuses, and the
    // action gets Failed.
    if (IsCreatedAccount() && IsLoggedIn()) {
        if (action) action(LoginAccountStatus::AlreadyLoggedIn);
        co_return;
    }
    if (checkNetwork) {
        bool reachable = false;
        const NetworkCallback answered = [&reachable](bool ok) { reachable = ok; };
        co_await WaitForRoutine(StartRoutine(ProcessCheckNetworkConnection(answered)));
        if (!reachable) {
            if (action) action(LoginAccountStatus::Failed);
            co_return;
        }
    }
    bool loggedIn = false;
    std::optional<Error> failure;
    const LoginCallback onLogin = [&](bool ok, const LoginResult*, const Error* error) {
        loggedIn = ok;
        if (error) failure = *error;
    };
    ShowLoading();
    co_await WaitForRoutine(StartRoutine(Login(customId, onLogin)));
    HideLoading();
    // A login refused before sending has no error, so nothing is logged for it, but the status
    // still says Failed.
    if (!loggedIn && failure) log.Error("{}", failure->GenerateErrorReport());
    if (action) action(loggedIn ? LoginAccountStatus::Succeed : LoginAccountStatus::Failed);
}

engine::Routine MVPlayFabHelper::ProcessAccountConnection(bool checkIfCanCreateAccount) {
    if (!SaveDataStream::TryGetOrLoadPlayerSaveData()->enableOnlineServices()) co_return;
    // Failed until the action reports, so the login below runs only after an explicit Created or
    // Existed.
    CreateAccountStatus status = CreateAccountStatus::Failed;
    const CreateAccountAction done = [&status](CreateAccountStatus result, const std::string& name,
                                               const std::string& customId, const std::string& playFabID) {
        status = result;
        // The other outcomes leave the save untouched; for Existed it already holds the ids.
        if (result != CreateAccountStatus::Created) return;
        std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
        data->set_playerName(name);
        data->set_playerID(customId);
        data->set_playFabID(playFabID);
        // At once: the custom id is the account's only credential.
        SaveDataStream::SaveCachedData();
    };
    co_await WaitForRoutine(StartRoutine(ProcessCreateAccount(done, checkIfCanCreateAccount)));
    if (status != CreateAccountStatus::Created && status != CreateAccountStatus::Existed) co_return;
    // Read back from the save, which serves both cases: just written after Created, there from
    // before after Existed.
    const std::string customId = SaveDataStream::TryGetOrLoadPlayerSaveData()->playerID();
    const LoginAction none;
    // After Created the client still has its session and the id is now saved, so this normally
    // ends at once as AlreadyLoggedIn. After Existed it does the real login.
    co_await WaitForRoutine(StartRoutine(ProcessLoginAccount(customId, none, true)));
}

}  // namespace morvella
