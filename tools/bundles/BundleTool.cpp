// morvella_bundle: packs asset bundles from the asset folder.
//
//   morvella_bundle DEFINITION ASSETS OUT            bundles into OUT/Linux/
//   morvella_bundle --package DEFINITION ASSETS DIR  a packaged asset folder that plays from them

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "startup/bundles/BundlePacker.h"

namespace {

// The defaults named here are plain text, so a change of one in main (the scene_ prefix, for
// instance) has to be made here as well.
constexpr const char* kUsage =
    "usage: morvella_bundle [--package] [--prefix P] [--timestamp SECONDS] DEFINITION ASSETS OUT\n"
    "  Writes OUT/Linux/<bundle>, OUT/Linux/Linux (the manifest) and OUT/Linux/Report.\n"
    "  --package           OUT becomes a packaged asset folder: ASSETS less what the bundles hold,\n"
    "                      the bundles under OUT/AssetBundle/ and ABLRuntimeSettings with bundles on\n"
    "  --prefix P          the scene bundle prefix written into those settings (default scene_)\n"
    "  --timestamp SECONDS the report's time stamp (default: the newest input file's time)\n";

}  // namespace

// Returns 0 on success or after the help text, 2 when the command line is refused, and 1 when the
// definition cannot be read or the packing fails. Positionals are gathered in order, so options
// may stand before, between or after them.
int main(int argc, char** argv) {
    bool package = false;
    std::string prefix = "scene_";
    std::optional<std::int64_t> timestamp;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--package") {
            package = true;
        } else if (arg == "--prefix" && i + 1 < argc) {
            // The increment steps over the value so that the loop does not read it as an argument
            // of its own. With no value left, the i + 1 < argc test fails and --prefix ends in the
            // unknown option branch.
            prefix = argv[++i];
        } else if (arg == "--timestamp" && i + 1 < argc) {
            char* end = nullptr;
            long long value = std::strtoll(argv[++i], &end, 10);
            // strtoll leaves end at the first character it did not use, so "12x" stops at the x
            // and is refused.
            if (!end || *end) {
                std::fprintf(stderr, "morvella_bundle: --timestamp takes whole seconds\n");
                return 2;
            }
            timestamp = value;
        } else if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "morvella_bundle: unknown option %s\n%s", arg.c_str(), kUsage);
            return 2;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    morvella::ABL::BundleDefinition definition;
    std::string error;
    if (!morvella::ABL::BundleDefinition::TryRead(positional[0], definition, error)) {
        std::fprintf(stderr, "morvella_bundle: %s\n", error.c_str());
        return 1;
    }
    // The prefix goes only to TryPackage. Without --timestamp the optional stays empty, which is
    // how both calls learn that no time was given.
    bool ok = package ? morvella::ABL::BundlePacker::TryPackage(definition, positional[1], positional[2],
                                                                prefix, error, timestamp)
                      : morvella::ABL::BundlePacker::TryPack(definition, positional[1], positional[2], error,
                                                             nullptr, timestamp);
    if (!ok) {
        std::fprintf(stderr, "morvella_bundle: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
