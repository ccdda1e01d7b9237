#pragma once
// What the helper's request routines share: the pending record a routine polls, filled by the
// client's handlers, and the global busy indicator.

#include <memory>
#include <optional>

#include "online/backend/BackendClient.h"
#include "startup/GlobalSceneUI.h"

namespace morvella::playfab {

/// What a request routine waits on; shared with the handlers, which may come after the
/// routine was stopped.
template <class Reply>
struct Pending {
    bool waiting = true;
    bool ok = false;
    std::optional<Reply> reply;
    std::optional<backend::BackendError> error;
};

template <class Reply>
std::shared_ptr<Pending<Reply>> MakePending(backend::BackendClient::Success<Reply>& onSuccess,
                                            backend::BackendClient::Failure& onError) {
    auto pending = std::make_shared<Pending<Reply>>();
    onSuccess = [pending](const Reply& reply) {
        pending->reply = reply;
        pending->ok = true;
        pending->waiting = false;
    };
    onError = [pending](const backend::BackendError& error) {
        pending->error = error;
        pending->waiting = false;
    };
    return pending;
}

inline BaseLoadingIndicator* Loading() {
    GlobalSceneUI* ui = GlobalSceneUI::instance();
    return ui ? ui->loading() : nullptr;
}

inline void ShowLoading() {
    if (BaseLoadingIndicator* loading = Loading()) loading->Show();
}

inline void HideLoading() {
    if (BaseLoadingIndicator* loading = Loading()) loading->Hide();
}

}  // namespace morvella::playfab
