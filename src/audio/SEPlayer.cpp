/*
 * Looks up a clip, plays it through the audio system and records the source in _usedSet, where
 * StopAll finds it later. The transform overloads also hand the source to the position updater.
 * Character sounds must first pass a shared window that Update counts down, while common sounds
 * skip it. The lookups and helpers pass null along, so a caller must expect a null source.
 */
#include "audio/SEPlayer.h"

#include "audio/AudioSourcePositionUpdater.h"
#include "audio/AudioSystem.h"
#include "audio/BaseCharacterSoundAssetTable.h"
#include "audio/BaseCommonSoundAssetTable.h"
#include "core/settings/MVGameSettings.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(SEPlayer);

void SEPlayer::Reflect(engine::Reflector& r) {
    r("_charaSEInterval", _charaSEInterval, {0, 60})("_positionUpdater", _positionUpdater);
}

void SEPlayer::Awake() {
    BaseSEPlayer::Awake();
    _usedSet.clear();
}

void SEPlayer::Update() {
    // The count may end slightly below zero, which counts as open. With 0.5 s left and frames of
    // 0.2 s it goes 0.3, 0.1, -0.1, so the window opens on the third frame.
    if (_measuredCharaSEInterval > 0) _measuredCharaSEInterval -= engine::Time::deltaTime();
}

// Settings and table are fetched on each call, so a table swapped while the game runs is used from
// the next sound on. Null when either is absent.
std::shared_ptr<engine::AudioClip> SEPlayer::CommonClip(const std::string& key) {
    MVGameSettings* settings = MVGameSettings::main();
    std::shared_ptr<BaseCommonSoundAssetTable> table = settings ? settings->commonSoundAssetTable() : nullptr;
    return table ? table->GetSEClip(key) : nullptr;
}

std::shared_ptr<engine::AudioClip> SEPlayer::CharacterClip(const std::string& id, CharacterSEType type) {
    MVGameSettings* settings = MVGameSettings::main();
    std::shared_ptr<BaseCharacterSoundAssetTable> table =
        settings ? settings->characterSoundAssetTable() : nullptr;
    if (!table) return nullptr;
    switch (type) {
        case CharacterSEType::FallingUp:
            return table->GetClipAtCharacterFallingUp(id);
        case CharacterSEType::FallingDown:
            return table->GetClipAtCharacterFallingDown(id);
        case CharacterSEType::Attach:
            return table->GetClipAtCharacterAttached(id);
        case CharacterSEType::InMouth:
            return table->GetClipAtCharacterInMouth(id);
        case CharacterSEType::MissMouth:
            return table->GetClipAtCharacterMissMouth(id);
    }
    // Reached only by a value outside the five moments.
    return nullptr;
}

bool SEPlayer::TryOpenCharacterWindow() {
    // One timer serves all characters and moments. An interval of 0 lets each request through.
    if (_measuredCharaSEInterval > 0) return false;
    _measuredCharaSEInterval = _charaSEInterval;
    return true;
}

engine::AudioSource* SEPlayer::Remember(engine::AudioSource* source) {
    // try_emplace keeps the existing entry when the same source is handed out again, so the map
    // grows with the number of distinct sources, not with the number of sounds played.
    if (source) _usedSet.try_emplace(source->GetInstanceID(), source);
    return source;
}

engine::AudioSource* SEPlayer::Follow(engine::AudioSource* source, engine::Transform* transform) {
    // The source is returned even when there is no updater to follow with; it then stays where it
    // was started.
    if (source && transform)
        if (AudioSourcePositionUpdater* updater = _positionUpdater.get()) updater->Assign(source, transform);
    return source;
}

engine::AudioSource* SEPlayer::PlayCommonSE(const std::string& key) {
    Tolvane::AudioSystem* system = Tolvane::AudioSystem::Instance();
    if (!system) return nullptr;
    // An unknown key still reaches PlaySFX, with a null clip; only a missing audio system ends the
    // call earlier.
    return Remember(system->PlaySFX(CommonClip(key)));
}

engine::AudioSource* SEPlayer::PlayCommonSE(const std::string& key, engine::Vector3 position) {
    Tolvane::AudioSystem* system = Tolvane::AudioSystem::Instance();
    if (!system) return nullptr;
    return Remember(system->PlaySFX(CommonClip(key), position));
}

engine::AudioSource* SEPlayer::PlayCommonSE(const std::string& key, engine::Transform* transform) {
    Tolvane::AudioSystem* system = Tolvane::AudioSystem::Instance();
    if (!system || !transform) return nullptr;
    // The sound starts at the transform's present position, is recorded for StopAll, and only then
    // is assigned to follow the transform.
    return Follow(Remember(system->PlaySFX(CommonClip(key), transform->position())), transform);
}

engine::AudioSource* SEPlayer::PlayCharacterSE(const std::string& id, CharacterSEType type) {
    // With the default 0.5 s, a request 0.3 s after an accepted one returns null, even for another
    // character or moment.
    if (!TryOpenCharacterWindow()) return nullptr;
    Tolvane::AudioSystem* system = Tolvane::AudioSystem::Instance();
    if (!system) return nullptr;
    return Remember(system->PlaySFX(CharacterClip(id, type)));
}

engine::AudioSource* SEPlayer::PlayCharacterSE(const std::string& id, CharacterSEType type,
                                               engine::Vector3 position) {
    if (!TryOpenCharacterWindow()) return nullptr;
    Tolvane::AudioSystem* system = Tolvane::AudioSystem::Instance();
    if (!system) return nullptr;
    return Remember(system->PlaySFX(CharacterClip(id, type), position));
}

engine::AudioSource* SEPlayer::PlayCharacterSE(const std::string& id, CharacterSEType type,
                                               engine::Transform* transform) {
    // The window is taken before the transform is tested, so a call with a null transform also
    // holds back other character sounds for the interval.
    if (!TryOpenCharacterWindow()) return nullptr;
    Tolvane::AudioSystem* system = Tolvane::AudioSystem::Instance();
    if (!system || !transform) return nullptr;
    return Follow(Remember(system->PlaySFX(CharacterClip(id, type), transform->position())), transform);
}

void SEPlayer::StopAll() {
    // References to sources destroyed since they were recorded resolve to null and are skipped.
    // The character window is left as it is, so stopping doesn't allow a new character sound any
    // sooner.
    for (auto& [id, ref] : _usedSet)
        if (engine::AudioSource* source = ref.get()) source->Stop();
    _usedSet.clear();
}

}  // namespace morvella
