#pragma once
// Backend demo: asks seven boards around the player at once (one entry each), matches the
// replies by caller value and shows each name's position (-1 for a failure) and the time.
//
//   {"type": "ReceiveMultiStatDemo", "button": "Go", "elapsed": "Elapsed", "score": "Score"}

#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace morvella {

class ReceiveMultiStatDemo : public engine::Component {
public:
    void OnClick();
    bool isRunning() const { return _running; }

    void set_score(engine::Text* text) { _score = text; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Routine Run();

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Text> _elapsed;
    engine::Ref<engine::Text> _score;
    bool _running = false;
    std::vector<std::string> _statNames{"Ranking_1", "Ranking_2", "Ranking_3", "Ranking_4",
                                        "Ranking_5", "Ranking_6", "Ranking_7"};
};

}  // namespace morvella
