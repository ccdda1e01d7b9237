/*
 * Answers the debug questions from the installed game settings, with a flag for the current run
 * that can switch the menu on over them.
 */
#include "core/settings/UserDebugSettings.h"

#include "core/settings/MVGameSettings.h"
#include "engine/core/ProcessState.h"

namespace morvella {
namespace {

bool debugMenuForRun = false;
// The registered callback puts the flag back to false when the process state is reset, so it does
// not carry over.
const bool kReset = engine::ProcessState::Register("debug menu of the run", [] { debugMenuForRun = false; });

const UserDebugSettings* Installed() {
    const MVGameSettings* settings = MVGameSettings::main();
    return settings ? settings->debugSettings().get() : nullptr;
}

}  // namespace

bool UserDebugSettings::IsDebugMenuEnabled() {
    if (debugMenuForRun) return true;
    const UserDebugSettings* debug = Installed();
    return debug && debug->enableDebugMenu();
}

void UserDebugSettings::set_debugMenuForRun(bool enabled) {
    // Passing false only withdraws the override; the menu stays enabled if the installed settings
    // enable it.
    debugMenuForRun = enabled;
}

bool UserDebugSettings::IsDrawDebugLinesEnabled() {
    const UserDebugSettings* debug = Installed();
    return debug && debug->drawDebugLines();
}

}  // namespace morvella
