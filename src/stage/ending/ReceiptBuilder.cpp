/*
 * Turns the score store's sections into a queue of printer commands and adds up the total on the
 * way. One saturating sum runs through all sections and feeds both the display and the total line,
 * while each subtotal starts from zero. QueueBestRecord must run before UpdateSavedata raises the
 * saved score, or the run would be compared with itself and no new record would be found.
 */
#include "stage/ending/ReceiptBuilder.h"

#include <algorithm>

#include "core/helpers/Saturating.h"
#include "core/save/StageSaveData.h"
#include "engine/core/Log.h"
#include "ui/BasePrinter.h"

namespace morvella::ending {
namespace {

const engine::Logger log{"stage"};

constexpr float SectionWait = 0.3f;
constexpr float NewRecordWait = 0.5f;
constexpr const char* BonusTrigger = "Bonus";
constexpr float BonusWait = 1;

const LocalizationKey* HeadingOf(const MVLocalizationSettings* keys, ScoreData::ScoreType type) {
    if (!keys) return nullptr;
    // The first entry of the kind wins; null means the section cannot be printed.
    for (const auto& entry : keys->scoreTypeKeys())
        if (entry.type == static_cast<int>(type)) return &entry.key;
    return nullptr;
}

}  // namespace

int CalcTotalScoreAndSetupPrinter(BasePrinter& printer, BaseScoreStore& store,
                                  const MVLocalizationSettings* keys,
                                  const std::vector<ScoreData::ScoreType>& order) {
    int running = 0;
    printer.PrintLogo();
    printer.AddWaitBehaviour(SectionWait);
    for (ScoreData::ScoreType type : order) {
        const int occurrences = store.GetTypeCount(type);
        // A kind that never occurred leaves no trace, not even its heading.
        if (occurrences <= 0) continue;
        const std::vector<BaseScoreStore::ScoreColumn> lines = store.GetEarningList(type);
        const LocalizationKey* heading = HeadingOf(keys, type);
        if (!heading) {
            int points = 0;
            // Summed apart from the running total so that the warning can name this section's own
            // points. With null keys every section that occurred comes through here.
            for (const auto& line : lines) points = SaturatingAdd(points, line.CalcTotalScore());
            running = SaturatingAdd(running, points);
            log.Warning(
                "Receipt: score section {} has no heading key; its {} points count but are not printed",
                static_cast<int>(type), points);
            continue;
        }
        printer.PrintText(*heading, PrintOption::Normal);
        printer.PrintBorder();
        // The heading and its border stay on the paper, but the subtotal and the wait are left
        // out.
        if (lines.empty()) continue;
        int sectionSum = 0;
        for (const auto& line : lines) {
            const int amount = line.CalcTotalScore();
            running = SaturatingAdd(running, amount);
            // The display gets the sum so far and the paper the line's own amount: lines of 100
            // and 250 show 100 then 350, print 100 and 250, and give a subtotal of 350.
            printer.AddDisplayNumBehaviour(running);
            printer.PrintColumn(line.column ? line.column->localizationKey : LocalizationKey{}, line.count,
                                amount);
            sectionSum = SaturatingAdd(sectionSum, amount);
        }
        printer.PrintBorder();
        // `keys` cannot be null here, since a heading was found in it.
        printer.PrintColumn(keys->receiptSubtotal(), occurrences, sectionSum);
        printer.LineBreak();
        printer.AddWaitBehaviour(SectionWait);
    }
    printer.AddAnimationBehaviour(BonusTrigger, BonusWait);
    printer.LineBreak();
    printer.PrintColumn(keys ? keys->receiptTotal() : LocalizationKey{}, 0, running);
    printer.LineBreak();
    return running;
}

bool QueueBestRecord(BasePrinter& printer, const MVLocalizationSettings* keys, StageSaveData& record,
                     int total) {
    // A negative saved score counts as 0, so a first run of 0 points is no record.
    const int best = std::max(record.score(), 0);
    printer.PrintColumn(keys ? keys->receiptBestRecord() : LocalizationKey{}, 0, best);
    if (best >= total) return false;
    // Only marks the record in memory; the caller has to see that it is saved.
    record.set_needUpdateScoreNofitication(true);
    printer.AddWaitBehaviour(NewRecordWait);
    printer.LineBreak();
    printer.PrintText(keys ? keys->receiptNewRecord() : LocalizationKey{}, PrintOption::Highlight);
    printer.LineBreak();
    return true;
}

}  // namespace morvella::ending
