/*
 * Swaps the stage's content for that of the given level. Old children are switched off first, then
 * the replacement table is handed over, and last the new templates are created under their roots.
 * Nothing is destroyed, so each further load adds to the inactive children.
 */
#include "stage/levels/LevelLoader.h"

#include "core/helpers/MVGlobalUtility.h"
#include "engine/core/Log.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/levels/BaseLevelAssetsProvider.h"
#include "stage/levels/BaseLevelCore.h"
#include "stage/levels/LevelSettings.h"

namespace morvella {
namespace {

const engine::Logger log{"level"};

void CreateUnder(const std::shared_ptr<engine::Template>& source, engine::Transform* parent) {
    if (source) engine::Instantiate(source, parent);
}

}  // namespace

MV_REGISTER_COMPONENT(LevelLoader);

void LevelLoader::Reflect(engine::Reflector& r) {
    r("levelSystemRoot", levelSystemRoot)("levelEnvironmentBGRoot", levelEnvironmentBGRoot)(
        "otherObjectRoot", otherObjectRoot)("bottomObjectRoot", bottomObjectRoot);
}

void LevelLoader::DisactivateExists() {
    MVGlobalUtility::SetActiveOfChildren(levelSystemRoot.get(), false);
    MVGlobalUtility::SetActiveOfChildren(levelEnvironmentBGRoot.get(), false);
    MVGlobalUtility::SetActiveOfChildren(otherObjectRoot.get(), false);
    MVGlobalUtility::SetActiveOfChildren(bottomObjectRoot.get(), false);
}

void LevelLoader::LoadLevel(const LevelSettings& settings) {
    log.Info("Load [{}] level settings", settings.name());
    // Must come before any creation: it switches off whatever the roots hold, and would take the
    // new content with it.
    DisactivateExists();

    // A level without a table leaves the provider's current one in use. The table is set before
    // the templates are created, so units inside them that activate look up this level's entries.
    if (settings.repSettingsTable()) {
        BaseLevelCore* core = BaseLevelCore::instance();
        if (BaseLevelAssetsProvider* provider = core ? core->GetAssetsProvider() : nullptr)
            provider->SetReplacementSettingsTable(settings.repSettingsTable());
    }
    CreateUnder(settings.levelRootPrefab(), levelSystemRoot.get());
    CreateUnder(settings.levelEnvironmentBGPrefab(), levelEnvironmentBGRoot.get());
    if (const auto& others = settings.levelOtherPrefabs())
        for (const auto& other : *others) CreateUnder(other, otherObjectRoot.get());
    if (const auto& bottoms = settings.bottomPositionPrefabs()) {
        engine::Transform* bottom = bottomObjectRoot.get();
        // Moved before its content is created, so new instances start under the root's final
        // position. Without a root the entries are still created.
        if (bottom) bottom->set_position({0, settings.bottomPosition(), 0});
        for (const auto& entry : *bottoms) CreateUnder(entry, bottom);
    }
}

}  // namespace morvella
