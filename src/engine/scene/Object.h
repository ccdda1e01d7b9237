#pragma once
// The base of everything that lives in a scene (scene objects and components), and
// the weak handle `Ref<T>` through which one object refers to another. A Ref reads as
// absent once its target has been destroyed (at the end of the frame of Destroy).

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

using InstanceId = std::int64_t;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Stable for the life of the process; never reused.
    InstanceId GetInstanceID() const { return _instanceId; }
    const std::string& name() const { return _name; }
    void set_name(std::string name) { _name = std::move(name); }

    /// True once Destroy has been asked for; the object is still found until the end of the frame.
    bool IsDestroyRequested() const { return _destroyRequested; }

    /// The live object with this id, or nullptr.
    static Object* FindByInstanceId(InstanceId id);

    /// Token shared with every Ref; expires when the object is freed.
    const std::shared_ptr<char>& lifeToken() const { return _life; }

protected:
    friend class ObjectStore;
    std::string _name;
    bool _destroyRequested = false;

private:
    InstanceId _instanceId;
    std::shared_ptr<char> _life;
};

/// A weak handle to an Object (or a component or interface type of one).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}             // NOLINT
    Ref(T* target) { Reset(target); }  // NOLINT: handles are made from pointers everywhere
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.get());
    }  // NOLINT

    /// The target, or nullptr once it has been destroyed.
    T* get() const { return (_ptr && !_life.expired()) ? _ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void Reset(T* target = nullptr) {
        _ptr = target;
        if (target) {
            const Object* object = ObjectOf(target);
            _life = object ? object->lifeToken() : std::shared_ptr<char>();
            if (!object) _ptr = nullptr;
        } else {
            _life.reset();
        }
    }
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return get() == other.get();
    }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    /// The Object behind a target (a transform's is its scene object).
    static const Object* ObjectOf(T* target) {
        if constexpr (requires { target->ownerObject(); })
            return target->ownerObject();
        else if constexpr (std::is_base_of_v<Object, T>)
            return target;
        else
            return dynamic_cast<const Object*>(target);
    }

private:
    T* _ptr = nullptr;
    std::weak_ptr<char> _life;
};

/// True when `target` exists and has not been destroyed.
template <class T>
bool IsAlive(const Ref<T>& target) {
    return static_cast<bool>(target);
}

}  // namespace engine
