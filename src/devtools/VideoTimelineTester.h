#pragma once
// Development only: its button plays the video-break timeline of the global ads manager:
// the preparation to its end, then the break to its end. Without a timeline nothing happens.
//
//   {"type": "VideoTimelineTester", "_playButton": "Canvas/PlayBreak"}

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace morvella {

class VideoTimelineTester : public engine::Component {
public:
    void OnPlay();
    /// Whether a break the button started is still under way.
    bool isRunning() const { return _running; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Routine PlayTimeline();

    engine::Ref<engine::Button> _playButton;
    bool _running = false;
};

}  // namespace morvella
