#pragma once
// Backend demo: sends a random value from 100 to 99999 for each of seven statistics in one
// request and shows the values and how long the backend took.
//
//   {"type": "SendMultiStatDemo", "button": "Go", "elapsed": "Elapsed", "score": "Score"}

#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace morvella {

class SendMultiStatDemo : public engine::Component {
public:
    static constexpr int kLeast = 100;
    static constexpr int kMost = 99999;

    void OnClick();
    bool isRunning() const { return _running; }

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
