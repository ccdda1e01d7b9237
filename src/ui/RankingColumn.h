#pragma once
// One statistic category in the leaderboards' category list: a click on it publishes its
// statistic; its badge tells that the player's rank there changed.
//
//   {"type": "RankingColumn", "_button": ".", "_updateNotification": "./Badge"}

#include <memory>

#include "core/stats/StatSettings.h"
#include "engine/scene/Object.h"
#include "engine/streams/Subject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"

namespace morvella {

class RankingColumn : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Button* button() const { return _button.get(); }
    engine::SceneObject* updateNotification() const { return _updateNotification.get(); }
    const std::shared_ptr<StatSettings>& statSettings() const { return _statSettings; }
    void set_statSettings(std::shared_ptr<StatSettings> settings) { _statSettings = std::move(settings); }
    /// The column's statistic at each click.
    engine::Observable<std::shared_ptr<StatSettings>> observableOnClicked() const {
        return _onClicked.AsObservable();
    }
    /// Shows or hides the badge; nothing without one.
    void SetNotification(bool shown);
    /// What a pointer click does.
    void Click() { _onClicked.OnNext(_statSettings); }

    void OnPointerClick(engine::PointerEventData& data) override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::SceneObject> _updateNotification;
    std::shared_ptr<StatSettings> _statSettings;
    engine::Subject<std::shared_ptr<StatSettings>> _onClicked;
};

}  // namespace morvella
