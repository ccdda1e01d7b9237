#pragma once
// A growing pool of template instances (particle effects, score popups). An instance is free
// exactly while its scene object is inactive in the hierarchy: the user activates what it
// takes and deactivates it to give it back. The pool makes `_expandNum` instances when it
// wakes and as many more each time none is free; it owns them and by default destroys them
// with itself.

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

namespace morvella::Common::ObjectPool {

namespace detail {
/// Logs that a pool has no usable template (once per pool object).
void WarnNoTemplate(const engine::SceneObject& pool);
}  // namespace detail

template <class T>
class BaseObjectPool : public engine::Component {
public:
    /// The first free instance in creation order, still inactive; grows when none is free.
    /// Null only when the template is missing or has no T on its root.
    T* GetObject() {
        T* found = FindFreeObject();
        if (found) OnGetObject(found);
        return found;
    }
    /// `num` distinct free instances, each activated and passed to OnGetObject.
    std::vector<T*> GetObjects(int num) {
        int resultNum = 0;
        std::vector<T*> found = FindFreeObjects(num, resultNum);
        for (T* object : found) {
            object->sceneObject()->SetActive(true);
            OnGetObject(object);
        }
        return found;
    }
    /// Makes `num` more instances, inactive.
    void AddObject(int num) {
        for (int i = 0; i < num; ++i) {
            engine::SceneObject* created =
                engine::Instantiate(_origin, _instantiateAsChild ? &transform() : nullptr);
            T* object = created ? created->GetComponent<T>() : nullptr;
            if (!object) {
                if (created) {
                    created->SetActive(false);
                    engine::Destroy(created);
                }
                if (!_warned) detail::WarnNoTemplate(*sceneObject());
                _warned = true;
                return;
            }
            created->SetActive(false);
            OnAddNewObject(object);
            _objectList.emplace_back(object);
        }
    }
    T* FindFreeObject() {
        if (T* free = FirstFree(0)) return free;
        const std::size_t before = _objectList.size();
        AddObject(growthStep());
        return FirstFree(before);
    }
    /// Up to `num` distinct free instances in creation order, growing as needed; `resultNum`
    /// is how many were found (`num` unless the template is unusable).
    std::vector<T*> FindFreeObjects(int num, int& resultNum) {
        std::vector<T*> found;
        found.reserve(static_cast<std::size_t>(std::max(num, 0)));
        std::size_t next = 0;
        while (static_cast<int>(found.size()) < num) {
            for (; next < _objectList.size() && static_cast<int>(found.size()) < num; ++next)
                if (T* object = _objectList[next].get();
                    object && !object->sceneObject()->activeInHierarchy())
                    found.push_back(object);
            if (static_cast<int>(found.size()) == num) break;
            const std::size_t before = _objectList.size();
            AddObject(growthStep());
            if (_objectList.size() == before) break;
        }
        resultNum = static_cast<int>(found.size());
        return found;
    }

    const std::vector<engine::Ref<T>>& objectList() const { return _objectList; }
    const std::shared_ptr<engine::Template>& origin() const { return _origin; }
    void set_origin(std::shared_ptr<engine::Template> origin) { _origin = std::move(origin); }
    int expandNum() const { return _expandNum; }
    void set_expandNum(int num) { _expandNum = num; }
    bool isDestroyedWithObjects() const { return _isDestroyedWithObjects; }
    void set_isDestroyedWithObjects(bool destroy) { _isDestroyedWithObjects = destroy; }
    bool instantiateAsChild() const { return _instantiateAsChild; }
    void set_instantiateAsChild(bool asChild) { _instantiateAsChild = asChild; }
    /// The number made per growth: `_expandNum`, or 1 when it is below 1.
    int growthStep() const { return std::max(1, _expandNum); }

    void Reflect(engine::Reflector& r) override {
        r("_origin", _origin)("_expandNum", _expandNum)("_isDestroyedWithObjects", _isDestroyedWithObjects);
        r("_instantiateAsChild", _instantiateAsChild);
    }

protected:
    void Awake() override {
        _objectList.clear();
        AddObject(growthStep());
    }
    void OnDestroy() override {
        if (_isDestroyedWithObjects)
            for (const engine::Ref<T>& object : _objectList)
                if (object) engine::Destroy(object->sceneObject());
        _objectList.clear();
    }
    /// After an instance has been made (and deactivated).
    virtual void OnAddNewObject(T* newObject) {}
    /// When an instance is handed out.
    virtual void OnGetObject(T* object) {}

private:
    T* FirstFree(std::size_t from) const {
        for (std::size_t i = from; i < _objectList.size(); ++i)
            if (T* object = _objectList[i].get(); object && !object->sceneObject()->activeInHierarchy())
                return object;
        return nullptr;
    }

    std::shared_ptr<engine::Template> _origin;
    int _expandNum = 16;
    bool _isDestroyedWithObjects = true;
    bool _instantiateAsChild = true;
    std::vector<engine::Ref<T>> _objectList;
    bool _warned = false;
};

}  // namespace morvella::Common::ObjectPool
