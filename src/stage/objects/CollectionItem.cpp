/*
 * Runs a coin from its first frame to its pickup. Start either removes the coin or subscribes to
 * its detector and starts the idle sound. Event_OnEnter repeats the save check, puts the key in
 * the store and announces the pickup. The save is only read here, and the idle sound's reference
 * is shared by Start, pickup and destruction.
 */
#include "stage/objects/CollectionItem.h"

#include "audio/BaseSEPlayer.h"
#include "core/helpers/MVGlobalUtility.h"
#include "core/helpers/MVUtility.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "core/save/PlayerSaveData.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "map/MapWaypointDataList.h"
#include "stage/objects/CollectionItemStore.h"

namespace morvella::Levels::CollectionItems {

// Exact, case-sensitive search: "C_3" gives 2.
int CollectionItemKey::FindKeyIndex(std::string_view key) {
    for (std::size_t i = 0; i < idList.size(); ++i)
        if (idList[i] == key) return static_cast<int>(i);
    return -1;
}

std::string_view CollectionItemKey::FindKeyAt(int idx) {
    // Tested as a signed int before the cast, so the -1 of a failed FindKeyIndex gives `unknown`
    // and not a huge index.
    if (idx < 0 || idx >= static_cast<int>(idList.size())) return unknown;
    return idList[static_cast<std::size_t>(idx)];
}

}  // namespace morvella::Levels::CollectionItems

namespace morvella {

MV_REGISTER_COMPONENT(CollectionItem);

namespace {

// True only when the pointer is also non-null, so callers may dereference `waypoint` without a
// test of their own.
bool HasSelectedWaypoint(std::shared_ptr<MapWaypointData>& waypoint) {
    MVGameSettings* settings = MVGameSettings::main();
    return settings && settings->TryGetSelectedWaypointData(waypoint) && waypoint;
}

}  // namespace

void CollectionItem::Reflect(engine::Reflector& r) {
    r("_detector", _detector)("_collectionItemKey", _collectionItemKey);
    r("_idleSound", _idleSound)("_collectSound", _collectSound);
}

bool CollectionItem::IsAlreadyCollected() const {
    std::shared_ptr<MapWaypointData> waypoint;
    if (!HasSelectedWaypoint(waypoint)) return false;
    std::shared_ptr<PlayerSaveData> save = SaveDataStream::TryGetOrLoadPlayerSaveData();
    if (!save) return false;
    const StageSaveData* stage = save->stageSaveDataList().GetStageSaveData(waypoint->id());
    return stage && stage->collection().ContainsFlag(_collectionItemKey.key);
}

void CollectionItem::Start() {
    if (IsAlreadyCollected()) {
        MVGlobalUtility::Destroy(sceneObject());
        // Leaves before the subscription and the sound, so a coin about to go neither hums nor
        // gets collected.
        return;
    }
    if (PeltoCharacterTriggerDetector* detector = _detector.get())
        MVUtility::AddEventListener(detector->OnEnter(), this, &CollectionItem::Event_OnEnter);
    if (BaseSEPlayer* player = BaseSEPlayer::instance())
        _idleSoundSource.Reset(player->PlayCommonSE(_idleSound, &transform()));
}

void CollectionItem::Event_OnEnter(engine::SceneObject*, PeltoCharacter*) {
    // The flag covers what the save cannot: a key collected in this run is still waiting in the
    // store.
    if (_isCollectedOnThisInstance || IsAlreadyCollected()) return;
    std::shared_ptr<MapWaypointData> waypoint;
    if (!HasSelectedWaypoint(waypoint)) return;
    // Tested before any state changes, so a coin entered off screen can still be collected by a
    // later entry.
    if (!MVGlobalUtility::IsInsideCameraArea(engine::Camera::main(), &transform())) return;
    if (CollectionItemStore* store = CollectionItemStore::instance()) store->AddId(_collectionItemKey.key);
    StopIdleSound();
    if (BaseSEPlayer* player = BaseSEPlayer::instance()) player->PlayCommonSE(_collectSound, &transform());
    // Set before the event, so listeners already see the coin as collected.
    _isCollectedOnThisInstance = true;
    MVRuntimeEvents::OnGetCollectionItem().Invoke(this);
}

void CollectionItem::StopIdleSound() {
    if (engine::AudioSource* source = _idleSoundSource.get()) source->Stop();
    // Emptied so that the call from OnDestroy after a pickup finds no source to stop.
    _idleSoundSource.Reset();
}

// A coin that goes uncollected (the run's end, a bulk destroy) takes its hum with it.
void CollectionItem::OnDestroy() {
    StopIdleSound();
}

}  // namespace morvella
