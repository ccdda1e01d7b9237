#pragma once
// The geo tool's command line: places a list of addresses as pins on the map's rectangle by
// asking a geocoding service (base address of our choosing), threads the route through them,
// and writes the pins and route as JSON, the scene with its pins, and a picture of both. It
// runs the locator headless through the frame loop. `morvella_geo --help` lists the options.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace morvella::geo {

/// The environment variable that holds the geocoding account's key.
inline constexpr const char* kKeyVariable = "MORVELLA_GEOCODING_KEY";

/// Reads one environment variable (tests give their own).
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

/// The whole run; 0 on success, 1 when an output could not be written, 2 for bad options or
/// inputs (nothing sent then). `arguments` exclude the program name.
int RunGeoTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
               const EnvironmentLookup& environment);

/// The process's own environment.
std::optional<std::string> ProcessEnvironment(const std::string& name);

}  // namespace morvella::geo
