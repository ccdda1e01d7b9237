#pragma once
// The leaderboards' development scene (`--scene RankingDev`): on the embedded backend it makes
// a few invented players through the backend's ordinary calls (a CJK name, names of 4 and 10
// characters, one with markup), logs this save in under a development account, and then a
// button per form opens the category list, a stage board or each kind of rank notice.
//
//   {"type": "RankingDev", "_status": "./Status", "_columns": "Ranking Columns", "_stage": "Stage Ranking"}
//   button: "_onClick": [{"target": "Canvas", "method": "Open", "argument": "categories"}]

#include <string>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "ui/forms/RankingColumnForm.h"
#include "ui/forms/StageRankingForm.h"

namespace morvella {

class RankingDev : public engine::Component {
public:
    /// "categories", "stage", "rankUp", "rankIn", "tier", "stageNotice"; nothing until ready.
    void Open(const std::string& what);
    bool isReady() const { return _ready; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Routine Prepare();
    engine::Routine ShowNotice(const std::string& what);
    void Say(const std::string& text);

    engine::Ref<engine::Text> _status;
    engine::Ref<RankingColumnForm> _columns;
    engine::Ref<StageRankingForm> _stage;
    bool _ready = false;
};

}  // namespace morvella
