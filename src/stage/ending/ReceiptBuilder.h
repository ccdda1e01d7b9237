#pragma once
// The run's receipt as it is queued on the stage's printer: the logo, each score section in
// the given order (heading, border, its lines with the running total on the printer's
// display, border, subtotal), the bonus animation and the total; then, apart, the best
// record and the new-record line. Plain functions over the printer, the score store and the
// receipt's text keys.

#include <vector>

#include "core/settings/MVLocalizationSettings.h"
#include "stage/scoring/BaseScoreStore.h"
#include "stage/scoring/ScoreData.h"

namespace morvella {

class BasePrinter;
class StageSaveData;

namespace ending {

/// Queues the receipt up to the total and answers the total. A section whose kind has no
/// heading key is left off the paper, but its points still count, so the total always
/// equals the store's own. `keys` may be null (then no section has a heading).
int CalcTotalScoreAndSetupPrinter(BasePrinter& printer, BaseScoreStore& store,
                                  const MVLocalizationSettings* keys,
                                  const std::vector<ScoreData::ScoreType>& order);

/// Queues the best record as saved before this run; a strictly higher `total` also marks the
/// record's best-score notice and queues the highlighted new-record line. Answers whether
/// it did.
bool QueueBestRecord(BasePrinter& printer, const MVLocalizationSettings* keys, StageSaveData& record,
                     int total);

}  // namespace ending
}  // namespace morvella
