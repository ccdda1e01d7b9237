#pragma once
// The stage's receipt upload as the stage's end sees it: the run's receipt is built from the
// score store and the save data, then posted with the prepared picture by a routine of its
// own that nobody waits for. Here the controller keeps nothing and sends nothing; the upload
// itself comes with the online services.

#include "core/singletons/Singleton.h"
#include "engine/routines/Routine.h"

namespace morvella {

class ReceiptDataController : public Global::Singleton<ReceiptDataController> {
public:
    /// Builds the run's receipt while the score store is still complete.
    virtual void PrepareOldReceiptData() {}
    /// Starts posting the prepared receipt and picture, when both exist.
    virtual engine::RoutineHandle UploadOldReceiptData() { return {}; }
};

}  // namespace morvella
