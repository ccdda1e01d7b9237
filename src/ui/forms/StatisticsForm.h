#pragma once
// The player's local play counters on a printer of the form's own: each counter whose
// settings exist and are enabled prints its name, a border, its value and a blank line, in
// the save record's order. Every showing erases the paper; hiding stops the printing.
//
//   {"type": "StatisticsForm", "_root": "Statistics/Root", "_animator": "Statistics/Root",
//    "_closeButton": "Statistics/Root/Close", "_printer": "Statistics/Root/Printer"}

#include <string>
#include <utility>
#include <vector>

#include "core/save/PlayerSaveData.h"
#include "core/stats/StatSettingsList.h"
#include "engine/ui/Button.h"
#include "ui/BasePrinter.h"
#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class StatisticsForm : public BaseAnimationForm {
public:
    /// The printed statistics as {localized name, value} pairs.
    static std::vector<std::pair<std::string, std::string>> StatisticTexts(const PlayerSaveData& save,
                                                                           const StatSettingsList& settings);

    BasePrinter* printer() const { return _printer.get(); }
    bool isShowing() const { return _isShowing; }
    void Close() { _isShowing = false; }

    void OnBeganToShow() override;
    engine::Routine Process() override;
    void OnBeganToHide() override;

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Routine PrintRoutine();

    engine::Ref<BasePrinter> _printer;
    engine::Ref<engine::Button> _closeButton;
    bool _isShowing = false;
    engine::RoutineHandle _printRoutine;
    engine::RoutineHandle _feedRoutine;
};

}  // namespace morvella
