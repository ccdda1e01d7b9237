#pragma once
// Backend demo: reads one board from the top (the drop-down's statistic, "Ranking_0" without
// one) and shows the time taken and one line per entry.
//
//   {"type": "ReceiveMultiStatDemo2", "button": "Go", "elapsed": "Elapsed", "statList": "Stats",
//    "score": "Score", "startPosition": 0, "resultCount": 10}

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

namespace morvella {

class ReceiveMultiStatDemo2 : public engine::Component {
public:
    void OnClick();
    bool isRunning() const { return _running; }
    void set_texts(engine::Text* elapsed, engine::Text* score) { _elapsed = elapsed, _score = score; }
    void set_statList(engine::Dropdown* list) { _statList = list; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Routine Run();

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Text> _elapsed;
    engine::Ref<engine::Dropdown> _statList;
    engine::Ref<engine::Text> _score;
    int _startPosition = 0;
    int _resultCount = 10;
    bool _running = false;
};

}  // namespace morvella
