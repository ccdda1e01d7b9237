#pragma once
// The older fixed-size pool of poolable objects (floating texts): `capacity` instances made
// when it wakes, never more. GetObject probes at most `capacity` slots from `pointer`, which
// stays on what it hands out, and answers null after a full turn without a free one.

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/pools/PoolableObject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

namespace morvella::RefinedUnit {

namespace detail {
/// The warning of a pool woken without a template.
void WarnNoPrefab();
}  // namespace detail

template <class T>
class ObjectPool : public engine::Component {
    static_assert(std::is_base_of_v<PoolableObject, T>, "ObjectPool hands out PoolableObject types");

public:
    /// Fills the pool: `capacity` instances under this object, each switched off at once.
    void InitializePool() {
        _objects.clear();
        if (!_prefab) {
            detail::WarnNoPrefab();
            return;
        }
        _objects.reserve(static_cast<std::size_t>(std::max(_capacity, 0)));
        for (int i = 0; i < _capacity; ++i) {
            engine::SceneObject* created = engine::Instantiate(_prefab, &transform());
            T* object = created ? created->GetComponent<T>() : nullptr;
            if (object) object->DisactivatePoolable();
            _objects.emplace_back(object);
        }
    }

    /// An available instance, activated, or null when none is.
    T* GetObject() {
        const int length = static_cast<int>(_objects.size());
        if (length == 0) return nullptr;
        _pointer %= length;
        for (int probe = 0; probe < length; ++probe) {
            T* object = _objects[static_cast<std::size_t>(_pointer)].get();
            if (object && object->IsAvailable()) {
                object->ActivatePoolable();
                return object;
            }
            _pointer = (_pointer + 1) % length;
        }
        return nullptr;
    }

    int capacity() const { return _capacity; }
    void set_capacity(int capacity) { _capacity = capacity; }
    const std::shared_ptr<engine::Template>& prefab() const { return _prefab; }
    void set_prefab(std::shared_ptr<engine::Template> prefab) { _prefab = std::move(prefab); }
    const std::vector<engine::Ref<T>>& objects() const { return _objects; }
    /// Where the next search starts.
    int pointer() const { return _pointer; }

    void Reflect(engine::Reflector& r) override { r("_capacity", _capacity)("_prefab", _prefab); }

protected:
    void Awake() override { InitializePool(); }

private:
    int _capacity = 32;
    std::shared_ptr<engine::Template> _prefab;
    std::vector<engine::Ref<T>> _objects;
    int _pointer = 0;
};

}  // namespace morvella::RefinedUnit
