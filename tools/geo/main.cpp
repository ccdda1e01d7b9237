// morvella_geo: addresses to map pins by geocoding, run by hand while the map is made.

#include <iostream>
#include <string>
#include <vector>

#include "GeoTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return morvella::geo::RunGeoTool(arguments, std::cout, std::cerr, morvella::geo::ProcessEnvironment);
}
