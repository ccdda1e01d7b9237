/*
 * Prints the credits in a routine of its own while Process polls the showing flag, so the form can
 * be closed in the middle of a print. Both routine handles are members because OnBeganToHide has
 * to stop whatever is still running.
 */
#include "ui/forms/CreditsForm.h"

#include "core/helpers/MVGlobalExtensions.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(CreditsForm);

void CreditsForm::Reflect(engine::Reflector& r) {
    BaseAnimationForm::Reflect(r);
    r("_closeButton", _closeButton)("_printer", _printer)("_creditsText", _creditsText);
}

// "A\n\nB" gives "A", "" and "B". The result has at least one unit: an empty text gives one empty
// unit, and a final line feed adds an empty one at the end.
std::vector<PrintJobUnit> CreditsForm::SplitLines(const std::string& text) {
    std::vector<PrintJobUnit> units;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            units.push_back({text.substr(start)});
            return units;
        }
        units.push_back({text.substr(start, end - start)});
        start = end + 1;
    }
}

void CreditsForm::Start() {
    BaseAnimationForm::Start();
    MVGlobalExtensions::E_AddClickListener(_closeButton.get(), this, &CreditsForm::Close);
}

void CreditsForm::OnBeganToShow() {
    if (BasePrinter* printer = _printer.get()) {
        printer->EraseAllItems();
        printer->SetInitialLength();
        printer->SetScrollActive(false);
    }
}

engine::Routine CreditsForm::Process() {
    // Filled before the routine starts, since PrintRoutine reads the member.
    _printJobs = SplitLines(_creditsText);
    _printRoutine = StartRoutine(PrintRoutine());
    if (BasePrinter* printer = _printer.get()) printer->TurnButtonOn();
    _isShowing = true;
    while (_isShowing) co_await engine::NextFrame{};
}

engine::Routine CreditsForm::PrintRoutine() {
    BasePrinter* printer = _printer.get();
    if (!printer) co_return;
    printer->PrintLogo();
    printer->LineBreak();
    for (const PrintJobUnit& unit : _printJobs) {
        if (unit.text.empty())
            printer->LineBreak();
        else
            printer->PrintText(unit.text, PrintOption::Normal);
    }
    _feedRoutine = StartRoutine(printer->Feed());
    co_await _feedRoutine;
    _feedRoutine = {};
    // The printer is looked up again because it may have gone during the feed. Scrolling, switched
    // off when the form began to show, comes back only once the feed has ended.
    if ((printer = _printer.get()) != nullptr) printer->SetScrollActive(true);
    _printRoutine = {};
}

void CreditsForm::OnBeganToHide() {
    if (_printRoutine) StopRoutine(_printRoutine);
    if (_feedRoutine) StopRoutine(_feedRoutine);
    _printRoutine = {};
    _feedRoutine = {};
}

}  // namespace morvella
