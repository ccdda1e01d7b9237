// morvella_level: the level tool (see LevelTool.h and `morvella_level --help`).

#include <iostream>
#include <string>
#include <vector>

#include "tools/level/LevelTool.h"

int main(int argc, char** argv) {
    return morvella::level::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
