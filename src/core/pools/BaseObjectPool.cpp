/*
 * Keeps the pool's missing-template warning and its logger in one source file, naming the pool
 * concerned.
 */
#include "core/pools/BaseObjectPool.h"

namespace morvella::Common::ObjectPool::detail {
namespace {

const engine::Logger log{"core"};

}  // namespace

void WarnNoTemplate(const engine::SceneObject& pool) {
    log.Warning("object pool on '{}' has no template with the pooled component; it stays empty", pool.name());
}

}  // namespace morvella::Common::ObjectPool::detail
