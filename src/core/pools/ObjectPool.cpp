/*
 * Holds the missing-template warning and its logger, so the pool's template header needs neither.
 */
#include "core/pools/ObjectPool.h"

#include "engine/core/Log.h"

namespace morvella::RefinedUnit::detail {
namespace {

const engine::Logger log{"core"};

}  // namespace

void WarnNoPrefab() {
    log.Warning("プールにprefabが設定されていません。");
}

}  // namespace morvella::RefinedUnit::detail
