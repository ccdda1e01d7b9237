#pragma once
// Marks a benchmark's timed loop for callgrind: run the benchmark under
// `valgrind --tool=callgrind --instr-atstart=no` and only the loop is measured, not the
// set-up (a stage played to 30 characters costs a hundred times its timed frames). Outside
// valgrind, and where its header is missing, the marks do nothing.

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define MORVELLA_PROFILE_START() CALLGRIND_START_INSTRUMENTATION
#define MORVELLA_PROFILE_STOP() CALLGRIND_STOP_INSTRUMENTATION
#else
#define MORVELLA_PROFILE_START() ((void)0)
#define MORVELLA_PROFILE_STOP() ((void)0)
#endif

namespace morvella::bench {

/// Instrumentation on from construction to destruction: put it right before the timed loop.
class ProfiledLoop {
public:
    ProfiledLoop() { MORVELLA_PROFILE_START(); }
    ~ProfiledLoop() { MORVELLA_PROFILE_STOP(); }
    ProfiledLoop(const ProfiledLoop&) = delete;
    ProfiledLoop& operator=(const ProfiledLoop&) = delete;
};

}  // namespace morvella::bench
