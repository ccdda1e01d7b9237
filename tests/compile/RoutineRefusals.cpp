// Compiled, not run: without a REFUSE_* macro every form here must compile; with one, the
// compiler must refuse that form (tests/CMakeLists.txt runs both).
#include <functional>
#include <memory>
#include <string>

#include "engine/routines/Routine.h"

namespace {

using namespace engine;

struct Operation : PolledOperation {
    bool Update() override { return false; }
};

// Routines take owning values by const reference, anything else by value or pointer.
Routine Named(const std::string& name, const std::function<void()>& done, float seconds, int* count) {
    const std::string kept = name;
    std::function<void()> then = done;
    co_await WaitForSeconds(seconds);
    ++*count;
    if (then) then();
}

// A member routine of an object that cannot be copied.
class Holder {
public:
    Holder() = default;
    Holder(const Holder&) = delete;
    Routine Run(Operation* operation) {
        auto shared = std::make_shared<Operation>();
        co_await WaitForOperation(*operation);
        co_await WaitForOperation(shared);
        const std::string* name = &_name;
        co_await WaitUntil([name] { return !name->empty(); });
        co_await WaitWhile([this] { return _name.empty(); });
        std::shared_ptr<PolledOperation> general = shared;
        WaitForOperation named(general);
        co_await named;
    }

private:
    std::string _name = "holder";
};

#if defined(REFUSE_STRING_BY_VALUE)
Routine Refused(std::string name) {
    co_await NextFrame();
}
#elif defined(REFUSE_FUNCTION_BY_VALUE)
Routine Refused(std::function<void()> done) {
    co_await NextFrame();
}
#elif defined(REFUSE_SHARED_BY_VALUE)
Routine Refused(std::shared_ptr<Operation> operation) {
    co_await NextFrame();
}
#elif defined(REFUSE_OWNING_REFERENCE)
Routine Refused(std::string& name) {
    co_await NextFrame();
}
#elif defined(REFUSE_OWNING_AWAITER)
struct OwningWait {
    std::string state;
    bool await_ready() const noexcept { return true; }
    void await_suspend(Routine::Handle) noexcept {}
    void await_resume() const noexcept {}
};
Routine Refused() {
    co_await OwningWait{"shown"};
}
#elif defined(REFUSE_OWNING_PREDICATE)
Routine Refused() {
    auto name = std::make_shared<std::string>();
    co_await WaitUntil([name] { return name->empty(); });
}
#elif defined(REFUSE_OWNING_WHILE_PREDICATE)
Routine Refused() {
    std::string name;
    co_await WaitWhile([name] { return name.empty(); });
}
#elif defined(REFUSE_OPERATION_TEMPORARY)
Routine Refused() {
    co_await WaitForOperation(std::make_shared<Operation>());
}
#endif

}  // namespace
