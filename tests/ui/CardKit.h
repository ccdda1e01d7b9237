#pragma once
// Stand-ins around the map's and the stage's cards: a sound player, rank store, backend
// wrapper, dialog and leaderboard that write what they are asked, with the real time, to one
// list; and a rig on the game's own settings (route, texts, mixer) with a fresh save.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/BaseBGMPlayer.h"
#include "audio/BaseSEPlayer.h"
#include "core/save/PlayerSaveData.h"
#include "online/BaseNotificationStatDataStore.h"
#include "online/BasePlayFabHelper.h"
#include "support/Harness.h"
#include "ui/forms/BaseConditionForm.h"
#include "ui/forms/BaseGeneralFormProvider.h"
#include "ui/forms/StageRankingForm.h"

namespace engine {
class SceneObject;
}

namespace morvella {
class MapWaypointData;
}

namespace morvella::testing {

struct Call {
    double seconds;  // real time since the list was cleared
    std::string what;
};
std::vector<Call>& CardCalls();
void ClearCardCalls();
void CardNote(std::string what);
std::vector<std::string> CardCallLines();

class CardCaller : public engine::Component {};

class NoteSEPlayer : public BaseSEPlayer {
public:
    using BaseSEPlayer::PlayCommonSE;
    engine::AudioSource* PlayCommonSE(const std::string& key) override;
};

class NoteBGMPlayer : public BaseBGMPlayer {
public:
    void StopAll() override { CardNote("music stop"); }
};

class NoteStatStore : public BaseNotificationStatDataStore {
public:
    bool initialized = true;
    bool anyNeedConfirm = false;
    /// The stage record; none unless `withRecord`.
    bool withRecord = false;
    NotificationStatData record{std::shared_ptr<MapWaypointData>(), true, 0};
    /// The stage's mid-step waits until this is set.
    bool stageReady = false;

    bool isInitialized() const override { return initialized; }
    bool IsAnyStatsNeedConfirm() const override { return anyNeedConfirm; }
    engine::Routine InitializeStats() override;
    void SetCurrentStageStat(std::shared_ptr<MapWaypointData> waypoint) override;
    void StartInitializeStageStat(const std::shared_ptr<MapWaypointData>& waypoint) override;
    std::function<engine::Routine()> GetWaitInitializeStageStat() override;
    NotificationStatData* GetStageStatData(const std::shared_ptr<MapWaypointData>&) override {
        return withRecord ? &record : nullptr;
    }
};

class NoteHelper : public BasePlayFabHelper {
public:
    bool network = true;
    bool loginWorks = true;
    bool logged = false;
    engine::Routine ProcessCheckNetworkConnection(const NetworkCallback& callback) override;
    bool IsAccountLoggedIn() const override { return logged; }
    engine::Routine ProcessAccountConnection(bool checkIfCanCreateAccount) override;
};

/// Answers from a queue (Yes when empty); busy, it refuses every show.
class NoteDialog : public BaseConditionForm {
public:
    std::deque<FormResult> answers;
    bool busy = false;
    engine::Routine Show() override;
    FormResult result() const override { return _result; }
    const TitleAndContentLabel& labels() const override { return _labels; }

protected:
    void Awake() override;

private:
    FormResult _result = FormResult::Yes;
    TitleAndContentLabel _labels;
};

class NoteFormProvider : public BaseGeneralFormProvider {
public:
    NoteDialog* dialog = nullptr;
    BaseConditionForm* GetConditionForm() const override { return dialog; }
};

class NoteStageRanking : public StageRankingForm {
public:
    engine::Routine Show() override;
};

/// A harness on the game's assets with a private data folder, the game's settings installed,
/// and the stand-ins above (one each) in the scene.
class CardRig {
public:
    CardRig();
    ~CardRig();

    Harness harness;
    CardCaller* caller = nullptr;
    NoteStatStore* store = nullptr;
    NoteHelper* helper = nullptr;
    NoteDialog* dialog = nullptr;

    PlayerSaveData& save();
    /// Forgets the cached record and reads the file, as the next run would.
    PlayerSaveData& Reload();
    void Select(const std::string& id);
    /// The form of `type` made from a template of the game.
    engine::SceneObject* Make(const std::string& templatePath);
    /// The map's form holder with these forms by field ("_stageRankingForm": object).
    void PlaceMapForms(const std::map<std::string, engine::SceneObject*>& forms);
    /// Saves the last frame when MORVELLA_SHOTS names a folder.
    void Shot(const std::string& name);
    /// A mixer volume in dB.
    float Volume(const char* exposed);
    void Step(double seconds);
};

}  // namespace morvella::testing
