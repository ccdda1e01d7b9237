/*
 * Finds a template root's local position from JSON alone. ReadRoot takes the first "position" it
 * meets, going from the outer description inwards through the templates it names, and reports
 * failures against the file being read at that step.
 */
#include "engine/scene/TemplatePlacement.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Template.h"

namespace engine {
namespace {

const Logger log{"scene"};

// Templates naming each other in a ring would never end.
constexpr int kMaxDepth = 16;

bool ReadRoot(const nlohmann::json& d, const std::string& file, int depth, Vector3& position) {
    if (!d.is_object()) {
        log.Warning("{}: an object description must be a JSON object", file);
        return false;
    }
    if (auto it = d.find("position"); it != d.end()) {
        try {
            // Read into a temporary, so a throw halfway through leaves the caller's `position`
            // unchanged.
            Vector3 read;
            from_json(*it, read);
            position = read;
            return true;
        } catch (const std::exception& ex) {
            log.Warning("{}: position: {}", file, ex.what());
            return false;
        }
    }
    auto inner = d.find("template");
    if (inner == d.end() || !inner->is_string()) {
        position = Vector3{};
        return true;
    }
    // Depth starts at 0, so up to 16 steps into inner templates are followed and a seventeenth is
    // refused. A ring ends here, unless a "position" stops it sooner.
    if (depth >= kMaxDepth) {
        log.Warning("{}: templates nest deeper than {}", file, kMaxDepth);
        return false;
    }
    auto source = Assets::Get<Template>(inner->get<std::string>());
    if (!source) {
        log.Warning("{}: template '{}' could not be loaded", file, inner->get<std::string>());
        return false;
    }
    return ReadRoot(source->description(), Assets::FullPath(source->assetPath()), depth + 1, position);
}

}  // namespace

bool TryReadRootPosition(const Template& source, Vector3& position) {
    const std::string file = source.assetPath().empty() ? "a template" : Assets::FullPath(source.assetPath());
    return ReadRoot(source.description(), file, 0, position);
}

}  // namespace engine
