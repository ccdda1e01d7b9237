#pragma once
// The gate of the account-creation offer, in the global scene: the game offers to create an
// account at most once per `MVGameSettings.notificationIntervalHours`, and never once one
// exists. It keeps nothing of its own; the next allowed time is in the save record.

#include "core/singletons/Singleton.h"

namespace morvella {

class OnlineServices : public Global::Singleton<OnlineServices> {
public:
    /// The saved custom id is neither missing nor empty.
    static bool HasCreatedAccount();
    /// Whether an offer may be made now. A true answer also moves the next allowed time on
    /// by the interval (in memory; the next save writes it).
    static bool CanNotifyToCreatePlayFabAccount();
};

}  // namespace morvella
