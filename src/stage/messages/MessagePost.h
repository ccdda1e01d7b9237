#pragma once
// The message post of the stage: each posted text goes out on its stream.
//
//   {"type": "MessagePost"}

#include "engine/streams/Subject.h"
#include "stage/messages/BaseMessagePost.h"

namespace morvella {

class MessagePost : public BaseMessagePost {
public:
    void Post(const std::string& message) override { _observable.OnNext(message); }
    std::optional<engine::Observable<std::string>> GetMessageObservable() override {
        return _observable.AsObservable();
    }

private:
    engine::Subject<std::string> _observable;
};

}  // namespace morvella
