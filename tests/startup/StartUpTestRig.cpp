#include "startup/StartUpTestRig.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace morvella::testing {
namespace {

/// A text and its localized label under `parent`, for a stand-in's title or content.
TMPLocalizedText* AddLabel(engine::SceneObject& parent, const char* name) {
    engine::SceneObject* object = engine::SceneObject::Create(name, &parent.transform());
    // Kept inactive: nothing shows, and the label applies only the keys start-up gives it.
    object->SetActive(false);
    object->AddComponent<engine::Text>();
    return object->AddComponent<TMPLocalizedText>();
}

std::string ContentKey(const TitleAndContentLabel& labels) {
    TMPLocalizedText* content = labels.localizedContent();
    return content ? std::string(LocalizationKeyName(content->localizationKey())) : std::string("<none>");
}

}  // namespace

MV_REGISTER_COMPONENT(ScriptedConditionForm);
MV_REGISTER_COMPONENT(ScriptedNotificationForm);
MV_REGISTER_COMPONENT(ScriptedFormProvider);
MV_REGISTER_COMPONENT(ScriptedPlayFabHelper);
MV_REGISTER_COMPONENT(ScriptedStatDataStore);
MV_REGISTER_COMPONENT(RecordingAnalytics);

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

std::deque<FormResult>& ScriptedConditionForm::Answers() {
    static std::deque<FormResult> answers;
    return answers;
}

// The labels are made here, not in the constructor, because they hang below the form's own object,
// which has to exist first.
void ScriptedConditionForm::Awake() {
    _labels._localizedTitle = AddLabel(*sceneObject(), "Title");
    _labels._localizedContent = AddLabel(*sceneObject(), "Content");
}

// The call is noted before the wait, so its place in Calls() is when the form was opened, not when
// it was answered.
engine::Routine ScriptedConditionForm::Show() {
    CountShow();
    Calls().push_back("condition " + ContentKey(_labels));
    co_await engine::NextFrame();
    // Back to Yes on each showing, or a form shown again with an empty queue would repeat its last
    // answer. With one answer queued, the first showing returns it and the second returns Yes.
    _result = FormResult::Yes;
    if (!Answers().empty()) {
        _result = Answers().front();
        Answers().pop_front();
    }
}

void ScriptedNotificationForm::Awake() {
    _labels._localizedTitle = AddLabel(*sceneObject(), "Title");
    _labels._localizedContent = AddLabel(*sceneObject(), "Content");
}

engine::Routine ScriptedNotificationForm::Show() {
    CountShow();
    Calls().push_back("notification " + ContentKey(_labels));
    co_await engine::NextFrame();
}

bool& ScriptedPlayFabHelper::NetworkAnswers() {
    static bool answers = true;
    return answers;
}

engine::Routine ScriptedPlayFabHelper::ProcessCheckNetworkConnection(const NetworkCallback& callbackIn) {
    // Copies: what the caller passed need not outlive the first wait.
    const NetworkCallback callback = callbackIn;
    Calls().push_back("network");
    co_await engine::NextFrame();
    // Read after the wait, so a change made to NetworkAnswers() during that frame still counts.
    callback(NetworkAnswers());
}

engine::Routine ScriptedStatDataStore::InitializeStats() {
    Calls().push_back("stats");
    co_await engine::NextFrame();
}

std::vector<nlohmann::ordered_json>& RecordingAnalytics::Parameters() {
    static std::vector<nlohmann::ordered_json> parameters;
    return parameters;
}

// Both lists grow together: the nth "event" line in Calls() belongs to the nth entry of
// Parameters(), as long as they are cleared together.
void RecordingAnalytics::SendEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
    Calls().push_back("event " + name);
    Parameters().push_back(parameters);
}

// The data folder is the caller's and is not removed here, which is what lets a second run find
// the first one's save.
GameRun::GameRun(const std::filesystem::path& dataFolder, Neighbours neighbours)
    : harness({.assetFolder = MORVELLA_GAME_ASSETS, .frameSeconds = 1.0 / 30.0}) {
    // Remembered before it is replaced, so the destructor can put it back for the next test.
    _assetFolder = engine::Files::AssetFolder();
    engine::Files::SetAssetFolder(MORVELLA_GAME_ASSETS);
    engine::Files::SetDataFolder(dataFolder);
    // Registered before the boot so that the first load of "StartUp" is seen. The choices are
    // captured by value because the hook runs long after the constructor's argument is gone. It
    // acts on each load of "StartUp", adding a new set each time.
    _loaded = engine::SceneManager::AddSceneLoaded([neighbours](engine::Scene scene, engine::LoadSceneMode) {
        if (scene.name() != "StartUp") return;
        engine::Scene global = engine::SceneManager::GetSceneByName("GlobalScene");
        engine::SceneObject* root = engine::SceneObject::Create("Scripted", global);
        if (neighbours.realDialogs) {
            // The global scene's holder stays the one start-up finds.
        } else if (!neighbours.dialogs) {
            // The plain base provider, which holds no scripted forms.
            root->AddComponent<BaseGeneralFormProvider>();
        } else {
            auto* condition = engine::SceneObject::Create("Condition", &root->transform())
                                  ->AddComponent<ScriptedConditionForm>();
            auto* notification = engine::SceneObject::Create("Notification", &root->transform())
                                     ->AddComponent<ScriptedNotificationForm>();
            auto* provider = root->AddComponent<ScriptedFormProvider>();
            provider->_condition = condition;
            provider->_notification = notification;
        }
        if (neighbours.online) {
            root->AddComponent<ScriptedPlayFabHelper>();
            root->AddComponent<ScriptedStatDataStore>();
            root->AddComponent<RecordingAnalytics>();
        }
    });
    SceneBooter::InstallBootHook();
    harness.Load("BootScene");
}

// This body runs before the harness member is destroyed, so the hook is removed while the harness
// still stands.
GameRun::~GameRun() {
    engine::SceneManager::RemoveSceneLoaded(_loaded);
    engine::Files::SetAssetFolder(_assetFolder);
}

// Empty while there is no loader or a change is running, so IsSettledOn() is false for a named
// scene until the change is over.
std::string GameRun::SettledScene() const {
    SelectiveSceneLoader* loader = SelectiveSceneLoader::instance();
    if (!loader || loader->isTransiting()) return {};
    return engine::SceneManager::GetActiveScene().name();
}

}  // namespace morvella::testing
