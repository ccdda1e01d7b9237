#pragma once
// A serialisable command run against an animator for one character (by hash).

namespace engine {
class Animator;
}

namespace morvella {

class BaseAnimatorCommand {
public:
    virtual ~BaseAnimatorCommand() = default;
    virtual void Execute(engine::Animator* target, int hash) {}
};

}  // namespace morvella
