#pragma once
// Pooled test components and the pools over them; the templates live in tests/assets/core.

#include <memory>

#include "core/pools/BaseObjectPool.h"
#include "core/pools/ObjectPool.h"
#include "core/pools/PoolableObject.h"
#include "engine/scene/Asset.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "support/Harness.h"

namespace morvella::testing {

class PooledItem : public engine::Component {};

class FlowItem : public RefinedUnit::PoolableObject {};

/// Counts its hooks.
class ItemPool : public Common::ObjectPool::BaseObjectPool<PooledItem> {
public:
    int added = 0;
    int handedOut = 0;

protected:
    void OnAddNewObject(PooledItem*) override { ++added; }
    void OnGetObject(PooledItem*) override { ++handedOut; }
};

class FlowPool : public RefinedUnit::ObjectPool<FlowItem> {};

inline HarnessOptions CoreAssets() {
    return {.assetFolder = MORVELLA_TEST_ASSETS "/core"};
}

inline std::shared_ptr<engine::Template> TemplateOf(const char* name) {
    std::string path = "templates/";
    path += name;  // GCC 12 with a precompiled <string> warns wrongly (array-bounds) on `+`
    return engine::Assets::Get<engine::Template>(path);
}

/// Adds a pool of type P to a new object, `configure`s it, then wakes it.
template <class P, class F>
P* MakePool(F configure) {
    engine::SceneObject* holder = engine::SceneObject::Create("pool");
    holder->SetActive(false);
    P* pool = holder->AddComponent<P>();
    configure(*pool);
    holder->SetActive(true);
    return pool;
}

}  // namespace morvella::testing
