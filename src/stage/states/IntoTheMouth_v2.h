#pragma once
// The run's end: the face closes its mouth on the chain, the receipt upload goes out when the
// player allows it, the receipt prints line by line with the best record, the player leaves by
// the printer's map or share button (the run's photos offered for sharing), the statistics
// and the stage's save record are updated and saved, and the result form opens. Waits count
// real time, except the mouth's curve, the 1.5 s before the bulk destroy and the printer's
// own key-stroke waits, which count game time (its scale is 1 again by now).
//
//   {"type": "IntoTheMouth_v2", "seOfMouseClosed": "Giant Chomp", "seOfSwallow": "Giant Swallow",
//    "_scorePrintOrder": [2, 3, 0, 1], "_defaultInterval": 0.5}

#include <memory>
#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Object.h"
#include "stage/scoring/ScoreData.h"
#include "stage/states/BaseGameStateObject.h"

namespace morvella {

class BasePrinter;
class GameMain;
class LevelSettings;

class IntoTheMouth_v2 : public BaseGameStateObject {
public:
    void OnEnter(GameMain& gameMain) override;
    void Reflect(engine::Reflector& r) override;

    const std::vector<ScoreData::ScoreType>& scorePrintOrder() const { return _scorePrintOrder; }
    /// The run's total as printed; set when the receipt is queued.
    int totalScore() const { return _totalScore; }
    /// Seconds of real time.
    float defaultInterval() const { return _defaultInterval; }

    /// The local, then the online statistics.
    void UpdateStats();
    /// Destroys the registered objects outside the main camera's view.
    static void DestroyObjectsOutsideScreen();

    float totalPrintTime = 2;
    float mouthClosingRatio = 0.9f;
    float mouthClosedTime = 2;
    std::string seOfMouseClosed = "Giant Chomp";
    std::string seOfSwallow = "Giant Swallow";
    std::string sceneNameForQuit = "Map";
    std::string sceneNameForRetry = "Main_Release";

private:
    engine::Routine EndingRoutine(const engine::Ref<GameMain>& gameMain);
    engine::Routine CloseTheMouth(const std::shared_ptr<LevelSettings>& level);
    engine::Routine ShowResultRoutine(const engine::Ref<GameMain>& gameMain);
    engine::Routine CountScoreRoutine(const engine::Ref<GameMain>& gameMain);
    engine::Routine NotificationRoutine(const engine::Ref<GameMain>& gameMain,
                                        const engine::Ref<BasePrinter>& printer, int total);
    void CalcTotalScoreAndSetupPrinter(BasePrinter& printer);
    static void SetFlagsToCloseTheMouth();
    static void DestroyAllObjects();
    static void UpdateLocalStatistics();
    static void PrepareOnlineStatistics();
    static void UpdateSavedata(int totalScore);

    std::vector<ScoreData::ScoreType> _scorePrintOrder{
        ScoreData::ScoreType::Item, ScoreData::ScoreType::Other, ScoreData::ScoreType::Attach,
        ScoreData::ScoreType::Eaten};
    std::vector<std::string> _interludeTasks{"Update Playing Stats", "Transit Map"};
    int _totalScore = 0;
    float _defaultInterval = 0.5f;
};

}  // namespace morvella
