/*
 * Registers the development components by the type names a scene gives for them. The work hangs on
 * the initializer of a constant, so it runs during static initialization and needs no call.
 */
#include "devtools/DevSampleComponents.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

// The lambda is called on the spot; its result only gives the constant a value.
const bool kRegistered = [] {
    using engine::TypeRegistry;
    TypeRegistry::RegisterComponent<NewBehaviourScript>("NewBehaviourScript");
    TypeRegistry::RegisterComponent<Test>("Test");
    TypeRegistry::RegisterComponent<Counter>("Counter");
    TypeRegistry::RegisterComponent<BaseSectionSettingsObject>("BaseSectionSettingsObject");
    // A nested type is registered with its namespaces joined by dots, without the outer morvella.
    TypeRegistry::RegisterComponent<Tavik::Levels::LevelReplaceSettingsObject>(
        "Tavik.Levels.LevelReplaceSettingsObject");
    TypeRegistry::RegisterComponent<LevelLoadTester>("LevelLoadTester");
    TypeRegistry::RegisterComponent<Users::CustomReorderableList>("Users.CustomReorderableList");
    TypeRegistry::RegisterComponent<Tavik::EditorExtentionSamples::SimpleReorderableList>(
        "Tavik.EditorExtentionSamples.SimpleReorderableList");
    TypeRegistry::RegisterComponent<TemplatePreviewSample>("TemplatePreviewSample");
    TypeRegistry::RegisterMethod<Test>("TestComment", &Test::TestComment);
    return true;
}();

}  // namespace
}  // namespace morvella
