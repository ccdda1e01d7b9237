#pragma once
// The level tool: the authoring actions on level templates and formations, run headless on an
// asset folder. Every path is an asset path inside that folder ("templates/levels/S04/Root");
// nothing is read or written outside it. A command writes only once everything it does has
// succeeded, each file through a temporary file and a rename; a refused command writes nothing.
//
//   morvella_level [--assets DIR] COMMAND ...   (morvella_level --help lists the commands)

#include <ostream>
#include <string>
#include <vector>

namespace morvella::level {

/// Runs one command line (without the program name). 0 on success, 1 when the command is
/// refused or fails (with a message on `err`), 2 for a malformed command line.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace morvella::level
