#include "ui/CardKit.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "audio/MVAudioSettings.h"
#include "core/localization/LocalizationProvider.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "map/MapSceneFormProvider.h"
#include "map/MapWaypointData.h"
#include "map/MapWaypointDataList.h"

namespace morvella::testing {

MV_REGISTER_COMPONENT(CardCaller);
MV_REGISTER_COMPONENT(NoteSEPlayer);
MV_REGISTER_COMPONENT(NoteBGMPlayer);
MV_REGISTER_COMPONENT(NoteStatStore);
MV_REGISTER_COMPONENT(NoteHelper);
MV_REGISTER_COMPONENT(NoteDialog);
MV_REGISTER_COMPONENT(NoteFormProvider);
MV_REGISTER_COMPONENT(NoteStageRanking);

namespace {
// Time zero for the list's entries, set by ClearCardCalls and subtracted in CardNote.
double& Origin() {
    static double origin = 0;
    return origin;
}
}  // namespace

// The list outlives any one rig, so the rig's constructor clears it.
std::vector<Call>& CardCalls() {
    static std::vector<Call> calls;
    return calls;
}

void ClearCardCalls() {
    CardCalls().clear();
    Origin() = engine::Time::realtimeSinceStartup();
}

void CardNote(std::string what) {
    CardCalls().push_back({engine::Time::realtimeSinceStartup() - Origin(), std::move(what)});
}

// Leaves out the times, so a test can compare the order of calls exactly.
std::vector<std::string> CardCallLines() {
    std::vector<std::string> lines;
    for (const Call& c : CardCalls()) lines.push_back(c.what);
    return lines;
}

engine::AudioSource* NoteSEPlayer::PlayCommonSE(const std::string& key) {
    CardNote("sound " + key);
    return nullptr;
}

// `initialized` starts out true; a test that wants to see this wait sets it to false first.
engine::Routine NoteStatStore::InitializeStats() {
    CardNote("stats set up");
    co_await engine::NextFrame{};
    initialized = true;
}

void NoteStatStore::SetCurrentStageStat(std::shared_ptr<MapWaypointData> waypoint) {
    CardNote("current stage " + (waypoint ? waypoint->id() : std::string("none")));
}

void NoteStatStore::StartInitializeStageStat(const std::shared_ptr<MapWaypointData>& waypoint) {
    CardNote("stage record " + (waypoint ? waypoint->id() : std::string("none")));
}

// Nothing is noted until the returned function is called and its routine gets past the wait; with
// stageReady already set it does not wait a frame. The function object holds the captured `this`,
// so the caller must keep it, and the store, alive until the routine ends.
std::function<engine::Routine()> NoteStatStore::GetWaitInitializeStageStat() {
    return [this]() -> engine::Routine {
        while (!stageReady) co_await engine::NextFrame{};
        CardNote("stage record ready");
    };
}

engine::Routine NoteHelper::ProcessCheckNetworkConnection(const NetworkCallback& callbackIn) {
    // A reference parameter may not outlive the suspension below, so the routine keeps its own
    // copy. `network` is read only after that frame, so a test can still change it meanwhile.
    const NetworkCallback callback = callbackIn;
    CardNote("network");
    co_await engine::NextFrame{};
    callback(network);
}

// The outcome is written a frame later; with loginWorks false, `logged` becomes false even if it
// was true.
engine::Routine NoteHelper::ProcessAccountConnection(bool checkIfCanCreateAccount) {
    CardNote(checkIfCanCreateAccount ? "login with reminder" : "login");
    co_await engine::NextFrame{};
    logged = loginWorks;
}

void NoteDialog::Awake() {
    // Each tuple pairs a child's name with the addresses of the two label fields it fills. Show()
    // later reads the content label's key from there.
    for (auto [name, text, localized] :
         {std::tuple{"Title", &_labels._title, &_labels._localizedTitle},
          std::tuple{"Content", &_labels._content, &_labels._localizedContent}}) {
        engine::SceneObject* label = engine::SceneObject::Create(name, &sceneObject()->transform());
        label->SetActive(false);
        *text = label->AddComponent<engine::Text>();
        *localized = label->AddComponent<TMPLocalizedText>();
    }
}

// A busy dialog returns before counting or noting the show and keeps its last result. Otherwise
// one answer is used per show: with a single answer queued, the first show gives it and the second
// gives Yes. Until the frame has passed, result() is still the previous one.
engine::Routine NoteDialog::Show() {
    if (busy) co_return;
    CountShow();
    TMPLocalizedText* content = labels().localizedContent();
    // Notes the localization key, not the shown text, so the expected lines do not depend on the
    // language; "?" means there is no label yet.
    CardNote("dialog " +
             std::string(content ? LocalizationKeyName(content->localizationKey()) : std::string_view("?")));
    co_await engine::NextFrame{};
    _result = FormResult::Yes;
    if (!answers.empty()) {
        _result = answers.front();
        answers.pop_front();
    }
}

engine::Routine NoteStageRanking::Show() {
    CountShow();
    CardNote("stage ranking " + (waypointData() ? waypointData()->id() : std::string("none")));
    co_await engine::NextFrame{};
}

CardRig::CardRig() : harness({.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true}) {
    // Drops a record cached by an earlier rig, so the save comes from this harness's private
    // folder.
    SaveDataStream::Forget();
    auto game = engine::Assets::Get<MVGameSettings>("settings/MVGameSettings");
    MVGameSettings::set_main(game);
    LocalizationProvider::set_main(game->localizationProvider());
    game->localizationProvider()->set_language(LanguageCode::ENG);
    game->waypointDataList()->set_selected(nullptr);
    engine::SceneObject* root = engine::SceneObject::Create("Neighbours");
    caller = root->AddComponent<CardCaller>();
    root->AddComponent<NoteSEPlayer>();
    root->AddComponent<NoteBGMPlayer>();
    store = root->AddComponent<NoteStatStore>();
    helper = root->AddComponent<NoteHelper>();
    dialog = engine::SceneObject::Create("Dialog")->AddComponent<NoteDialog>();
    root->AddComponent<NoteFormProvider>()->dialog = dialog;
    // Lets the new components run one frame, then clears the list, so a test sees neither notes
    // from the set-up nor its time.
    harness.Step(1);
    ClearCardCalls();
}

// Puts back what a test may have changed: stage selection, language, volumes and time scale. The
// settings are uninstalled last, because the resets reach them through main().
CardRig::~CardRig() {
    if (MVGameSettings* game = MVGameSettings::main()) {
        game->waypointDataList()->set_selected(nullptr);
        game->localizationProvider()->set_language(LanguageCode::ENG);
        if (auto audio = game->audioSettings<MVAudioSettings>()) {
            audio->SetSEVol(1);
            audio->SetBGMVol(1);
        }
    }
    engine::Time::set_timeScale(1);
    LocalizationProvider::set_main(nullptr);
    MVGameSettings::set_main(nullptr);
}

PlayerSaveData& CardRig::save() {
    return *SaveDataStream::TryGetOrLoadPlayerSaveData();
}

// Use the reference returned here; one taken from save() earlier belongs to the forgotten record.
PlayerSaveData& CardRig::Reload() {
    SaveDataStream::Forget();
    return save();
}

void CardRig::Select(const std::string& id) {
    MapWaypointDataList* route = MVGameSettings::main()->waypointDataList().get();
    route->set_selected(route->GetWaypointData(id));
}

engine::SceneObject* CardRig::Make(const std::string& templatePath) {
    engine::SceneObject* made = engine::Instantiate(engine::Assets::Get<engine::Template>(templatePath));
    harness.Step(1);
    return made;
}

// Fills the holder's fields by reflection, as if read from a scene. Each field name serves as its
// own object path: "_stageRankingForm" is written as the value and also maps to the object.
// ResolveDeferred comes last, once all the names are known.
void CardRig::PlaceMapForms(const std::map<std::string, engine::SceneObject*>& forms) {
    auto* holder = engine::SceneObject::Create("Map Forms")->AddComponent<MapSceneFormProvider>();
    engine::ReadContext context("card rig");
    nlohmann::json fields = nlohmann::json::object();
    for (const auto& [field, object] : forms) {
        context.objectsByPath[field] = object;
        fields[field] = field;
    }
    engine::ReadFields(fields, *holder, context);
    context.ResolveDeferred();
}

void CardRig::Shot(const std::string& name) {
    const char* folder = std::getenv("MORVELLA_SHOTS");
    if (folder && *folder) harness.SavePicture(std::filesystem::path(folder) / (name + ".png"));
}

float CardRig::Volume(const char* exposed) {
    float value = 1;
    MVGameSettings::main()->audioSettings<MVAudioSettings>()->globalMixer()->GetFloat(exposed, value);
    return value;
}

// Works at 60 frames a second and rounds a part frame up: 0.05 s gives 3 frames, 0.06 s gives 4.
// The small subtraction keeps a product a hair above a whole number from adding a frame.
void CardRig::Step(double seconds) {
    harness.Step(static_cast<int>(std::ceil(seconds * 60 - 1e-6)));
}

}  // namespace morvella::testing
