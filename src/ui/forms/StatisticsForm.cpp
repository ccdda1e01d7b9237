/*
 * Prints the player's counters as a receipt-like list, one line per enabled statistic.
 * `PrintedStatistics` picks the rows for both the printer and `StatisticTexts`, so the two agree
 * on content and order. `Process` starts the printing without waiting for it, which lets the form
 * close halfway through. For that reason the running routines are kept in `_printRoutine` and
 * `_feedRoutine`, where `OnBeganToHide` can stop them.
 */
#include "ui/forms/StatisticsForm.h"

#include "core/helpers/MVGlobalExtensions.h"
#include "core/localization/LocalizationProvider.h"
#include "core/save/LocalSaveData.h"
#include "core/settings/MVGameSettings.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(StatisticsForm);

namespace {

// Keeps the order of the saved counters and drops those with no setting or a disabled one: of
// three counters, one unknown and one disabled, a single row remains. Null settings give an empty
// list.
std::vector<std::pair<LocalizationKey, int>> PrintedStatistics(const PlayerSaveData& save,
                                                               const StatSettingsList* settings) {
    std::vector<std::pair<LocalizationKey, int>> printed;
    if (!settings) return printed;
    for (const LocalStatData& counter : save.playingStat().statDataList().GetAll()) {
        const std::shared_ptr<StatSettings> found = settings->GetStatSettings(counter.statType);
        if (found && found->enabled) printed.emplace_back(found->displayNameLocalizationKey, counter.value);
    }
    return printed;
}

}  // namespace

void StatisticsForm::Reflect(engine::Reflector& r) {
    BaseAnimationForm::Reflect(r);
    r("_printer", _printer)("_closeButton", _closeButton);
}

std::vector<std::pair<std::string, std::string>> StatisticsForm::StatisticTexts(
    const PlayerSaveData& save, const StatSettingsList& settings) {
    std::vector<std::pair<std::string, std::string>> texts;
    const LocalizationProvider* provider = LocalizationProvider::main();
    for (const auto& [key, value] : PrintedStatistics(save, &settings)) {
        // The fallback name, kept when there is no localization provider, so the row and its value
        // still appear.
        std::string name = LocalizationProvider::kUnknownText;
        if (provider) provider->TryGetText(key, name);
        texts.emplace_back(std::move(name), std::to_string(value));
    }
    return texts;
}

void StatisticsForm::Start() {
    BaseAnimationForm::Start();
    MVGlobalExtensions::E_AddClickListener(_closeButton.get(), this, &StatisticsForm::Close);
}

void StatisticsForm::OnBeganToShow() {
    if (BasePrinter* printer = _printer.get()) {
        // Clears what an earlier show printed, which would otherwise stand above the new list.
        // Scrolling stays off until `PrintRoutine` has fed everything out.
        printer->EraseAllItems();
        printer->SetInitialLength();
        printer->SetScrollActive(false);
    }
}

engine::Routine StatisticsForm::Process() {
    _isShowing = true;
    _printRoutine = StartRoutine(PrintRoutine());
    if (BasePrinter* printer = _printer.get()) printer->TurnButtonOn();
    while (_isShowing) co_await engine::NextFrame{};
}

engine::Routine StatisticsForm::PrintRoutine() {
    BasePrinter* printer = _printer.get();
    const std::shared_ptr<PlayerSaveData> save = LocalSaveData::GetPlayerSaveData();
    if (!printer) co_return;
    const MVGameSettings* settings = MVGameSettings::main();
    printer->PrintLogo();
    printer->LineBreak();
    if (save) {
        for (const auto& [key, value] :
             PrintedStatistics(*save, settings ? settings->statSettingsList().get() : nullptr)) {
            printer->PrintText(key, PrintOption::Normal);
            printer->PrintBorder();
            printer->PrintText(std::to_string(value), PrintOption::Normal);
            printer->LineBreak();
        }
    }
    // Feeding runs as a routine of its own, so its handle is stored for `OnBeganToHide` to stop as
    // well.
    _feedRoutine = StartRoutine(printer->Feed());
    co_await _feedRoutine;
    _feedRoutine = {};
    // Fetched again because the printer may have been destroyed during the wait, which would leave
    // the earlier pointer dangling.
    if ((printer = _printer.get()) != nullptr) {
        printer->TurnButtonOn();
        printer->SetScrollActive(true);
    }
    _printRoutine = {};
}

void StatisticsForm::OnBeganToHide() {
    // An empty handle means nothing is running. Both are emptied afterwards, so a repeated call
    // has nothing to stop and the next show starts fresh.
    if (_printRoutine) StopRoutine(_printRoutine);
    if (_feedRoutine) StopRoutine(_feedRoutine);
    _printRoutine = {};
    _feedRoutine = {};
}

}  // namespace morvella
