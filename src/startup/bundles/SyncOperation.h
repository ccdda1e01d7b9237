#pragma once
// A group of bundle operations of one kind that is done when all of its members are. It is
// not polled itself: the bundle loader polls its members. An entry may be empty (a request
// that was refused).

#include <memory>
#include <vector>

#include "startup/bundles/ResourceOperation.h"

namespace morvella::ABL {

template <class T>
class SyncOperation {
public:
    SyncOperation() = default;
    explicit SyncOperation(std::vector<std::shared_ptr<T>> operations) : _operations(std::move(operations)) {}

    const std::vector<std::shared_ptr<T>>& operations() const { return _operations; }
    /// The mean progress computed by the last IsDoneAll.
    float progress() const { return _progress; }

    /// Counts again from zero: an empty entry counts as done. A group without entries is done.
    bool IsDoneAll() {
        _doneOpCount = 0;
        float sum = 0;
        for (const auto& op : _operations) {
            if (!op) {
                ++_doneOpCount;
                continue;
            }
            if (op->isDone()) {
                ++_doneOpCount;
                sum += 1;
            } else {
                sum += op->progress();
            }
        }
        _progress = _operations.empty() ? 0 : sum / static_cast<float>(_operations.size());
        return _doneOpCount == static_cast<int>(_operations.size());
    }
    /// Successed when every entry succeeded (a group without entries too); an empty entry has not.
    LoadOperationStatus GetStatus() const {
        for (const auto& op : _operations)
            if (!op || op->status() != LoadOperationStatus::Successed)
                return LoadOperationStatus::LoadingErrorOccured;
        return LoadOperationStatus::Successed;
    }

private:
    std::vector<std::shared_ptr<T>> _operations;
    int _doneOpCount = 0;
    float _progress = 0;
};

}  // namespace morvella::ABL
