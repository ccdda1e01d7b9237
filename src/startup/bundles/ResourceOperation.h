#pragma once
// The polled operation every scene and bundle load is made of: created already started,
// polled once per frame until `Update` answers false, then read (`isDone`, `status`) by
// whoever waits on it. A routine can wait on one with engine::WaitForOperation.

#include <string_view>

#include "engine/routines/PolledOperation.h"

namespace morvella::ABL {

enum class LoadOperationStatus {
    InProgress = 0,
    Successed = 1,
    InvalidArgumentsErrorOccurred = 2,
    NetworkingErrorOccurred = 3,
    LoadingErrorOccured = 4,
    LoadingAssetBundleErrorOccured = 5,
    LoadingAssetErrorOccured = 6,
};

/// The value's name as the log lines spell it.
std::string_view ToString(LoadOperationStatus status);

class ResourceOperation : public engine::PolledOperation {
public:
    bool isDone() const { return _isDone; }
    LoadOperationStatus status() const { return _status; }
    /// 0 to 1: the platform operation's progress while it runs.
    float progress() const { return _progress; }

    /// The enumerator form of the operation: no current value, a step that polls it, a reset
    /// that does nothing.
    const void* Current() const { return nullptr; }
    bool MoveNext() { return Update(); }
    void Reset() {}

    /// Ends whatever the operation holds; the base holds nothing.
    virtual void Dispose() {}
    /// Advances the operation; true while it still needs polling, false once it has finished.
    bool Update() override = 0;

protected:
    bool _isDone = false;
    LoadOperationStatus _status = LoadOperationStatus::InProgress;
    float _progress = 0;
};

}  // namespace morvella::ABL
