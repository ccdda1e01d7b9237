#pragma once
// The older activated group: a trigger box fitted around the objects it holds, which it
// activates in order. Unlike the replacement group its box has no smallest size.
//
//   {"type": "TempActivatedGroup1", "belongedObjects": ["Group/A"], "detectionCollider": "Group"}

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Object.h"
#include "stage/activation/BaseActivatedObject.h"

namespace morvella {

class BaseActivatedGroup : public BaseActivatedObject {
public:
    virtual void SetBelongObjects(std::span<BaseActivatedObject* const> objects) {}
    /// None (empty) in the base.
    virtual std::vector<BaseActivatedObject*> GetBelongObjects() const { return {}; }
    virtual engine::Vector2 GetAllocationSpaceSize() { return {}; }
};

class TempActivatedGroup1 : public BaseActivatedGroup {
public:
    void Activate() override;
    /// An empty list changes nothing; otherwise the box is ensured, the list kept and the box fitted.
    void SetBelongObjects(std::span<BaseActivatedObject* const> objects) override;
    /// The same, after moving the group to the objects' centre and, with `toChild`, taking
    /// them under it (keeping their world placement).
    void SetBelongObjects(std::span<BaseActivatedObject* const> objects, bool toChild);
    /// Adds a trigger box to the object when none is set.
    void InitDetectionCollider();
    /// The box around the world x and y of the group and every active transform below it.
    void SetCollisionAreaByBelondedObjects();
    /// Moves the group (z 0) to the centre of the objects' world x and y.
    void TranslateBelongsObjectsCenter(std::span<BaseActivatedObject* const> objects);
    engine::Vector2 GetAllocationSpaceSize() override;

    engine::BoxCollider* detectionCollider() const { return _detectionCollider.get(); }
    const std::vector<engine::Ref<BaseActivatedObject>>& belongedObjects() const { return _belongedObjects; }

    void Reflect(engine::Reflector& r) override;

private:
    std::vector<engine::Ref<BaseActivatedObject>> _belongedObjects;
    engine::Ref<engine::BoxCollider> _detectionCollider;
};

}  // namespace morvella
