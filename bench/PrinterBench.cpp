// The receipt printer headless as the stage HUD shows it, drawing included: one frame while a
// full receipt (logo, three sections of six columns, subtotals, total, best, new record; 41
// lines) scrolls out of the till, against one frame of the same printer at rest.

#include <benchmark/benchmark.h>

#include "core/localization/LocalizationKey.h"
#include "engine/render/Camera.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "support/Harness.h"
#include "ui/printer/Printer.h"

namespace {

using namespace morvella;

// Times one frame of a printer that is feeding out a receipt against one frame of a printer that
// is not. Both benchmarks build the same scene through ShownPrinter and queue the same work
// through QueueReceipt; they part only in what happens to that queue. One starts the feed and lets
// it run on into the timed loop, the other clears the queue and never starts it. The harness has
// to exist before the scene is built and outlive the printer pointer, because its steps drive both
// the warm-up and the timed frames.
Printer* ShownPrinter(testing::Harness& harness) {
    engine::SceneObject* camera = engine::SceneObject::Create("Main Camera");
    camera->AddComponent<engine::Camera>();
    engine::SceneObject* canvas = engine::SceneObject::Create("HUD");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::CanvasScaler>()->set_referenceResolution({1080, 1920});
    canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* made = engine::Instantiate(
        engine::Assets::Get<engine::Template>("templates/ui/Printer"), &canvas->transform());
    auto* printer = made->GetComponent<Printer>();
    printer->Show();
    harness.Step(40);
    return printer;
}

void QueueReceipt(Printer& printer) {
    printer.PrintLogo();
    printer.AddWaitBehaviour(0.3f);
    // Carried across the sections and not reset: each adds 100 + 200 + ... + 600 = 2100, so the
    // total printed at the end is 6300.
    int running = 0;
    for (int section = 0; section < 3; ++section) {
        printer.PrintText(LocalizationKey::RECEIPT_CATEGORY_PEOPLE_CONNECTED, PrintOption::Normal);
        printer.PrintBorder();
        for (int entry = 0; entry < 6; ++entry) {
            running += 100 * (entry + 1);
            // Queued before its column, so the display number already includes that entry: 100,
            // 300, 600, 1000, 1500, 2100 in the first section.
            printer.AddDisplayNumBehaviour(running);
            printer.PrintColumn(LocalizationKey::RECEIPT_CONNECTED_FARMERS, entry + 1, 100 * (entry + 1));
        }
        printer.PrintBorder();
        // Literals that match the loop above: counts 1 to 6 add up to 21 and amounts to 2100.
        // Change them together with the entry count.
        printer.PrintColumn(LocalizationKey::RECEIPT_SUB_TOTAL, 21, 2100);
        printer.LineBreak();
        printer.AddWaitBehaviour(0.3f);
    }
    printer.LineBreak();
    printer.PrintColumn(LocalizationKey::RECEIPT_TOTAL_SCORE, 0, running);
    printer.LineBreak();
    printer.PrintColumn(LocalizationKey::RECEIPT_BEST_SCORE, 0, 0);
    printer.LineBreak();
    printer.PrintText(LocalizationKey::RECEIPT_NEW_RECORD, PrintOption::Highlight);
    printer.LineBreak();
}

void BM_PrinterReceiptScroll(benchmark::State& state) {
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    Printer* printer = ShownPrinter(harness);
    QueueReceipt(*printer);
    engine::RoutineHandle feed = printer->StartFeed();
    harness.Step(40);  // past the logo and the first wait: the paper is moving
    for (auto _ : state) harness.Step(1);
    state.counters["lines"] = static_cast<double>(printer->printedItemList().size());
    // Taken after the last timed frame: 1 means the feed outlasted the loop, 0 that some timed
    // frames may have shown a printer already at rest.
    state.counters["feeding"] = feed.IsRunning() ? 1 : 0;
}
// The count is fixed because the receipt is finite; an iteration count chosen by the library could
// run past its end.
BENCHMARK(BM_PrinterReceiptScroll)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_PrinterAtRest(benchmark::State& state) {
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    Printer* printer = ShownPrinter(harness);
    QueueReceipt(*printer);
    printer->ClearBehaviours();
    for (auto _ : state) harness.Step(1);
    state.counters["lines"] = static_cast<double>(printer->printedItemList().size());
}
BENCHMARK(BM_PrinterAtRest)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
