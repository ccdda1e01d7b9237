#include "engine/streams/Subscription.h"

#include "engine/scene/Component.h"

namespace engine {

Subscription& Subscription::AddTo(Component& owner) & {
    // Weak: a subscription that ends earlier is not kept alive by its owner.
    if (_impl)
        owner.AddCleanup([weak = std::weak_ptr<detail::Disposable>(_impl)] {
            if (auto impl = weak.lock()) impl->Dispose();
        });
    return *this;
}

Subscription& Subscription::AddTo(Component* owner) & {
    if (owner) AddTo(*owner);
    return *this;
}

Subscription Subscription::AddTo(Component& owner) && {
    AddTo(owner);
    return std::move(*this);
}

Subscription Subscription::AddTo(Component* owner) && {
    AddTo(owner);
    return std::move(*this);
}

}  // namespace engine
