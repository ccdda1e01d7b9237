#pragma once
// The credits on a printer of the form's own: every showing erases the paper and prints the
// credits text line by line (split at line feeds, empty pieces as blank lines) in one feed.
// Hiding stops the printing where it is.
//
//   {"type": "CreditsForm", "_root": "Credits/Root", "_animator": "Credits/Root",
//    "_closeButton": "Credits/Root/Close", "_printer": "Credits/Root/Printer", "_creditsText": "..."}

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "ui/BasePrinter.h"
#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

/// One line of the credits.
struct PrintJobUnit {
    std::string text;
};

class CreditsForm : public BaseAnimationForm {
public:
    /// The pieces between line feeds, in order; a carriage return stays in its piece.
    static std::vector<PrintJobUnit> SplitLines(const std::string& text);

    const std::string& creditsText() const { return _creditsText; }
    void set_creditsText(std::string text) { _creditsText = std::move(text); }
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

    engine::Ref<engine::Button> _closeButton;
    engine::Ref<BasePrinter> _printer;
    std::string _creditsText;
    bool _isShowing = false;
    std::vector<PrintJobUnit> _printJobs;
    engine::RoutineHandle _printRoutine;
    engine::RoutineHandle _feedRoutine;
};

}  // namespace morvella
